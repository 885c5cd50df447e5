"""Prints the characters the web build's fonts keep: printable ASCII and Latin-1, the common
punctuation, and every other character found in the content's and the code's texts."""
import pathlib
import sys

keep = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
keep |= {chr(c) for c in range(0x2010, 0x2028)} | set("\u2190\u2191\u2192\u2193\u00d7\u2212\ufffd")
for root in sys.argv[1:]:
    for path in pathlib.Path(root).rglob("*"):
        if path.suffix in (".json", ".cpp", ".h") and path.is_file():
            text = path.read_text(encoding="utf-8", errors="ignore")
            keep |= {ch for ch in text if ord(ch) > 0x7F}
sys.stdout.write("".join(sorted(keep)))
