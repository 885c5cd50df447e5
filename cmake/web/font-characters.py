"""Prints the characters the web build's fonts keep: printable ASCII, the replacement character
(drawn for text that is not UTF-8), and every other character found in the content's and the
code's texts, which are all the texts the game draws."""
import pathlib
import sys

keep = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd"}
for root in sys.argv[1:]:
    for path in pathlib.Path(root).rglob("*"):
        if path.suffix in (".json", ".cpp", ".h") and path.is_file():
            text = path.read_text(encoding="utf-8", errors="ignore")
            keep |= {ch for ch in text if ord(ch) > 0x7F}
sys.stdout.write("".join(sorted(keep)))
