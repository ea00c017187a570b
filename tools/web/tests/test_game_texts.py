"""The texts the page's font must cover: read from C++ literals, checked against the font.

  /usr/bin/python3 -m unittest discover -s tools/web/tests   (MF_WEB_FONT: the built subset)
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import game_texts  # noqa: E402

FONT = os.environ.get("MF_WEB_FONT",
                      os.path.join(HERE, "..", "..", "..", "build-web", "page", "mergefall.ttf"))


class Literals(unittest.TestCase):
    CASES = [
        ("plain", 'a("Start");', ["Start"]),
        ("utf-8 as written", 'a("开始");', ["开始"]),
        ("byte escapes", r'a("\xE5\xBC\x80");', ["开"]),
        ("unicode escapes", r'a("\u5f00\U00005f00");', ["开开"]),
        ("simple escapes", r'a("a\"b\\c\n");', ['a"b\\c\n']),
        ("raw string", 'a(R"x(say "hi" \\n)x");', ['say "hi" \\n']),
        ("u8 prefix", 'a(u8"中");', ["中"]),
        ("comments are no texts", '// "no"\n/* "nor" */ a("yes");', ["yes"]),
        ("a quote as a character", "c = '\"'; a(\"ok\");", ["ok"]),
        ("digit separators", "n = 1'000'000; a(\"after\");", ["after"]),
        ("adjacent literals", 'a("one" "two");', ["one", "two"]),
    ]

    def test_literals(self):
        for name, source, want in self.CASES:
            with self.subTest(name):
                self.assertEqual([t for _, t in game_texts.literals(source)], want)

    def test_lines_are_counted(self):
        got = list(game_texts.literals('/* a\nb */\nx("one");\nR"(\n)"; y("two");'))
        self.assertEqual([(1 + 2, "one"), (4 + 1, "two")], [(n, t) for n, t in got if t.strip()])


@unittest.skipUnless(os.path.exists(FONT), "no built page font (tools/web.sh builds it)")
class Font(unittest.TestCase):
    def test_every_game_text_has_its_glyphs(self):
        import check_glyphs
        root = os.path.join(HERE, "..", "..", "..")
        self.assertEqual(check_glyphs.missing(FONT, root), {})

    def test_a_character_the_font_lacks_is_reported_where_it_is(self):
        import check_glyphs
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scenes"))
            with open(os.path.join(root, "scenes", "new.cpp"), "w", encoding="utf-8") as f:
                f.write('// not shown: "\u2603"\nshow("Start \u2603 \u00e9");\n')
            gaps = check_glyphs.missing(FONT, root)
        self.assertEqual(sorted(gaps), ["\u00e9", "\u2603"])
        self.assertEqual(gaps["\u2603"], [("scenes/new.cpp", 2)])


if __name__ == "__main__":
    unittest.main()
