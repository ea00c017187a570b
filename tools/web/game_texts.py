#!/usr/bin/env python3
"""The characters of every text the game can show, from the string literals of its sources.

The game keeps its words in its code (both languages side by side); numbers and the
rest are made of ASCII, which is always kept. Comments are skipped; escapes (\\xNN bytes,
\\u, \\U, octal) are decoded, raw strings read as written.

  game_texts.py ROOT            prints the characters, one line of text
  game_texts.py ROOT --where C  prints the files and lines whose literals hold C
"""
import os
import re
import sys

# The game's sources: everything that can put a text on the screen. Tests, benchmarks,
# fuzz targets and the Android side show nothing in the page.
GAME_DIRS = ["engine/src", "data", "platform", "match", "balls", "dragon", "screens",
             "economy", "scenes", "host", "app"]
SKIP = re.compile(r"/host/jni/")
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\ufffd"

SIMPLE = {"n": 10, "t": 9, "r": 13, "0": 0, "a": 7, "b": 8, "f": 12, "v": 11,
          "\\": 92, "'": 39, '"': 34, "?": 63}


def _decode_body(body):
    """The bytes of a non-raw literal's body, escapes decoded."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8")
            i += 2 + n
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(SIMPLE.get(e, ord(e)))
            i += 2
    return bytes(out)


def literals(text):
    """(line, text) of every string literal in C++ source `text`."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "'":
            # A digit separator (1'000) follows a digit or letter of a number.
            if i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_") and \
                    re.search(r"[0-9][0-9a-fA-FxX_']*$", text[max(0, i - 40):i]):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            start = i
            prefix = re.search(r"(u8|[LuU])?R?$", text[max(0, i - 3):i]).group(0)
            if prefix.endswith("R"):
                m = re.match(r'"([^(\s]*)\(', text[i:])
                end = ")" + m.group(1) + '"'
                j = text.find(end, i + len(m.group(0)))
                body = text[i + len(m.group(0)):j]
                yield line, body
                line += text.count("\n", start, j)
                i = j + len(end)
                continue
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            yield line, _decode_body(text[i + 1:j]).decode("utf-8", errors="replace")
            i = j + 1
        else:
            i += 1


def sources(root):
    for d in GAME_DIRS:
        for base, _, files in os.walk(os.path.join(root, d)):
            for f in sorted(files):
                path = os.path.join(base, f)
                if f.endswith((".cpp", ".h")) and not SKIP.search(path):
                    yield path


def collect(root):
    """{character: [(file, line), ...]} of every character the game's texts hold."""
    found = {}
    for path in sources(root):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for line, lit in literals(text):
            for ch in lit:
                if ch.isprintable() and ch != "\ufffd":
                    found.setdefault(ch, []).append((os.path.relpath(path, root), line))
    for ch in ALWAYS:
        found.setdefault(ch, [])
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    found = collect(root)
    if len(argv) > 3 and argv[2] == "--where":
        for path, line in found.get(argv[3], []):
            print(f"{path}:{line}")
        return 0
    print("".join(sorted(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
