/*
 * Estimates how much text a shader's macros would expand to, without expanding them, and refuses
 * sources whose estimate, nesting or size passes a limit. CheckShaderSource strips comments,
 * splits lines into tokens and sorts them into macro definitions and text to expand; Measure then
 * adds up the cost of that text. Conditions are not evaluated, so definitions from both sides of
 * an #if are kept and the costliest counts. Work therefore follows the size of the source rather
 * than that of its expansion.
 */
#include "engine/render/detail/ShaderSourceCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace snake::engine {
namespace {

// Thrown from deep inside the measuring and turned into an Error by CheckShaderSource, so it does
// not leave this file.
struct Fault {
  std::string why;
};

// The source without comments, with continued lines joined, as lines.
std::vector<std::string> Lines(std::string_view source) {
  std::string text;
  text.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\\' && i + 1 < source.size() && source[i + 1] == '\n') {
      // Together with the loop's own step this passes both the backslash and the newline, joining
      // the two lines.
      ++i;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      if (i < source.size()) text += '\n';
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      const std::size_t end = source.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      text += ' ';
      for (std::size_t k = i; k < end; ++k) {
        if (source[k] == '\n') text += '\n';  // line numbers stay
      }
      i = end + 1;
    } else {
      text += c;
    }
  }
  std::vector<std::string> lines;
  std::size_t at = 0;
  // The bound is inclusive so that the text after the last newline, even when empty, becomes a
  // line; `at` then goes past the size and ends the loop.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool IdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IdentifierPart(char c) {
  return IdentifierStart(c) || (c >= '0' && c <= '9');
}

// Splits finely rather than exactly: operators come out one character at a time, so ">=" is two
// tokens. Blanks are dropped, which is why the define parsing has to look back at the raw line.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (IdentifierStart(c)) {
      std::size_t end = i;
      while (end < line.size() && IdentifierPart(line[end])) ++end;
      tokens.emplace_back(line.substr(i, end - i));
      i = end;
    } else if ((c >= '0' && c <= '9') ||
               (c == '.' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9')) {
      std::size_t end = i;
      while (end < line.size() && (IdentifierPart(line[end]) || line[end] == '.')) ++end;  // 1.5e3, 0x1Fu
      tokens.emplace_back(line.substr(i, end - i));
      i = end;
    } else if (c == '#' && i + 1 < line.size() && line[i + 1] == '#') {
      // Kept as one token so that the search for pasting in macro bodies can find it.
      tokens.emplace_back("##");
      i += 2;
    } else {
      tokens.emplace_back(1, c);
      ++i;
    }
  }
  return tokens;
}

struct Definition {
  bool function = false;
  std::vector<std::string> params;
  std::vector<std::string> body;
};

// What a macro costs once expanded: its own text, and how many times (at most) its arguments
// appear in it.
struct Cost {
  // Doubles, because nested macros multiply: 64 levels of doubling would already overflow a 64-bit
  // integer, while a double just grows and still compares correctly with the limit.
  double bytes = 0;
  double argumentUses = 0;
  // Levels of macros, counting this one: 1 for a macro whose body names no other.
  int depth = 0;
};

// Of gives the cost of one macro by scanning its bodies, and Scan asks Of for each macro name it
// meets. costs_ remembers results, so a macro used many times is scanned once a round; an entry
// without a value marks one still being measured.
class Measure {
 public:
  explicit Measure(std::map<std::string, std::vector<Definition>> macros) : macros_(std::move(macros)) {}

  // The bound on the expanded text, once the widest argument use found stops growing.
  double Total(const std::vector<std::vector<std::string>>& text) {
    // Where the macro being called cannot be told, Scan assumes it repeats its arguments
    // assumedWidest_ times. Raising that guess can raise other counts, so the costs are worked out
    // afresh until the guess holds. With only "#define TWICE(x) x + x", round one assumes 1 and
    // finds 2; round two assumes 2, finds 2 and returns.
    for (int round = 0; round < 8; ++round) {
      costs_.clear();
      widest_ = 1;
      double total = 0;
      for (const auto& tokens : text) total += Scan(tokens, nullptr, 0).bytes;
      for (const auto& [name, definitions] : macros_) {
        if (definitions.front().function) widest_ = std::max(widest_, Of(name, 0).argumentUses);
      }
      if (widest_ <= assumedWidest_) return total;
      assumedWidest_ = widest_;
    }
    throw Fault{"its macros pass their arguments on too many times"};
  }

 private:
  const Cost& Of(const std::string& name, int depth) {
    if (auto it = costs_.find(name); it != costs_.end()) {
      if (!it->second) return plain_;  // under way: the name is not expanded again inside itself
      return *it->second;
    }
    // Limits the recursion itself, and so the stack used.
    if (depth > kMaxShaderMacroDepth) {
      throw Fault{"its macros nest more than " + std::to_string(kMaxShaderMacroDepth) + " deep"};
    }
    costs_.emplace(name, std::nullopt);
    Cost cost;
    // Any of the definitions may be the one in force, so each figure takes its largest value.
    // Arguments count at least once even when the body ignores them, which also keeps the repeat
    // factors from being zero.
    for (const Definition& d : macros_.at(name)) {
      const Cost body = Scan(d.body, &d.params, depth + 1);
      cost.bytes = std::max(cost.bytes, body.bytes);
      cost.argumentUses = std::max(cost.argumentUses, std::max(body.argumentUses, 1.0));
      cost.depth = std::max(cost.depth, body.depth + 1);
    }
    // The recursion check alone misses chains built on remembered costs: if the inner macros were
    // measured first, the outer one recurses only one level. The stored depth still has the whole
    // chain.
    if (cost.depth > kMaxShaderMacroDepth) {
      throw Fault{"its macros nest more than " + std::to_string(kMaxShaderMacroDepth) + " deep"};
    }
    // References into the map survive later insertions, so the result stays usable until Total
    // clears the costs for the next round.
    return *(costs_[name] = cost);
  }

  // Adds up tokens, each weighted by `times`, the product of the repeats of the invocations around
  // it. For TWICE(a), with TWICE(x) as x + x: the name costs 5 (its length, more than the body's
  // 2), "(" costs 2, "a" costs 2 * 2 = 4 and ")" costs 2, 13 in all. In TWICE(TWICE(a)) the "a" is
  // weighted 4. `params` is null for ordinary text.
  Cost Scan(const std::vector<std::string>& tokens, const std::vector<std::string>* params, int depth) {
    Cost cost;
    // Arguments of the invocations open around a token: each is repeated by its macro.
    struct Open {
      // The parenthesis level the invocation's '(' will have, which tells its closing ')' from
      // those of grouping inside the arguments.
      int parens;
      double times;
    };
    std::vector<Open> open;
    double times = 1;
    int parens = 0;
    bool afterCall = false;  // a ')' that closed an invocation: its expansion may name another
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      const bool nextOpens = i + 1 < tokens.size() && tokens[i + 1] == "(";
      const bool closedCall = afterCall;
      afterCall = false;
      if (params && std::find(params->begin(), params->end(), t) != params->end()) {
        cost.argumentUses += times;
        if (nextOpens) open.push_back({parens + 1, assumedWidest_});  // the argument may name a macro
      } else if (auto it = macros_.find(t); it != macros_.end()) {
        const Cost& inner = Of(t, depth);
        // The name's own length is the least charged, so a macro with an empty body still costs
        // something.
        cost.bytes += times * std::max(inner.bytes, static_cast<double>(t.size()));
        cost.depth = std::max(cost.depth, inner.depth);
        if (nextOpens) {
          // An object-like macro before a '(' may expand to the name of a function-like one, so
          // the widest repeat is assumed.
          const double repeat = it->second.front().function ? inner.argumentUses : assumedWidest_;
          open.push_back({parens + 1, repeat});
        }
      } else if (t == "(") {
        ++parens;
        // In F(x)(y) the second pair may be the arguments of a macro that F's expansion names.
        if (closedCall) open.push_back({parens, assumedWidest_});
        if (!open.empty() && open.back().parens == parens) times *= open.back().times;
        cost.bytes += times;
        continue;
      } else if (t == ")") {
        cost.bytes += times;
        if (!open.empty() && open.back().parens == parens) {
          // Undoes the multiplication made at the matching '('; the factor is never below 1.
          times /= open.back().times;
          open.pop_back();
          afterCall = true;
        }
        --parens;
        continue;
      } else {
        cost.bytes += times * static_cast<double>(t.size() + 1);
      }
      // Checked as it goes, so a scan stops soon after passing the limit.
      if (cost.bytes > static_cast<double>(kMaxExpandedShaderBytes)) TooLarge();
    }
    return cost;
  }

  [[noreturn]] static void TooLarge() {
    throw Fault{"its macros expand to more than " + std::to_string(kMaxExpandedShaderBytes) + " bytes"};
  }

  std::map<std::string, std::vector<Definition>> macros_;
  std::map<std::string, std::optional<Cost>> costs_;
  const Cost plain_{0, 1, 0};  // a name left as it is, and its arguments once
  double assumedWidest_ = 1;
  double widest_ = 1;
};

}  // namespace

snake::Result<void> CheckShaderSource(std::string_view source) {
  if (source.size() > kMaxShaderSourceBytes) {
    return snake::Error::Because("it is " + std::to_string(source.size()) + " bytes, more than " +
                                 std::to_string(kMaxShaderSourceBytes));
  }
  try {
    std::map<std::string, std::vector<Definition>> macros;
    std::vector<std::vector<std::string>> text;  // what the compiler expands: code and conditions
    for (const std::string& line : Lines(source)) {
      std::vector<std::string> tokens = Tokens(line);
      if (tokens.empty()) continue;
      if (tokens[0] != "#") {
        text.push_back(std::move(tokens));
        continue;
      }
      const std::string directive = tokens.size() > 1 ? tokens[1] : "";
      if (directive == "if" || directive == "elif") {
        // Conditions are macro-expanded as well, so they count as text, without the '#' and the
        // directive's name.
        text.emplace_back(tokens.begin() + 2, tokens.end());
        continue;
      }
      // Other directives are passed over, #undef among them: a macro counts for the whole source
      // once defined.
      if (directive != "define" || tokens.size() < 3 || !IdentifierStart(tokens[2][0])) continue;
      Definition d;
      std::size_t body = 3;
      // A function-like macro has its '(' straight after the name.
      const std::size_t nameEnd = line.find(tokens[2], line.find("define") + 6) + tokens[2].size();
      // The tokens of "#define A(x)" and "#define A (x)" are the same; only the raw line shows
      // that the second is object-like with the body "(x)".
      if (tokens.size() > 3 && tokens[3] == "(" && nameEnd < line.size() && line[nameEnd] == '(') {
        d.function = true;
        for (body = 4; body < tokens.size() && tokens[body] != ")"; ++body) {
          if (tokens[body] != ",") d.params.push_back(tokens[body]);
        }
        // Steps over the ')'. If there was none, `body` is past the end and the macro's body stays
        // empty.
        ++body;
      }
      if (body < tokens.size()) d.body.assign(tokens.begin() + static_cast<std::ptrdiff_t>(body), tokens.end());
      // Pasting could form the name of another macro, which a count over the written tokens would
      // not see.
      if (std::find(d.body.begin(), d.body.end(), "##") != d.body.end()) {
        return snake::Error::Because("the macro " + tokens[2] + " pastes tokens (##), which is not allowed");
      }
      auto& definitions = macros[tokens[2]];
      // One name is one kind of macro here: a name defined both ways is measured as a function.
      if (!definitions.empty() && definitions.front().function != d.function) d.function = true;
      definitions.push_back(std::move(d));
      // Brings earlier definitions into line with the newest, so that looking at front() is enough
      // to know the kind.
      for (auto& other : definitions) other.function = other.function || definitions.back().function;
    }
    // Scan limits each line or macro body by itself; this compares the sum over the lines.
    if (Measure(std::move(macros)).Total(text) > static_cast<double>(kMaxExpandedShaderBytes)) {
      return snake::Error::Because("its macros expand to more than " + std::to_string(kMaxExpandedShaderBytes) +
                                   " bytes");
    }
  } catch (const Fault& fault) {
    return snake::Error::Because(fault.why);
  }
  return {};
}

}  // namespace snake::engine
