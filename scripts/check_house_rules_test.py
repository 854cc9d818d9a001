#!/usr/bin/env python3
"""Cases the house-rules check must catch and cases it must leave alone."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_house_rules import problems  # noqa: E402


def found(text):
    return [message for _, message in problems("case.cpp", text)]


class Cases(unittest.TestCase):
    def assert_flagged(self, cases):
        """Each (source, part of a message): the check reports it."""
        for text, part in cases:
            with self.subTest(text=text):
                self.assertTrue(any(part in m for m in found(text)), found(text))

    def assert_clean(self, cases):
        for text in cases:
            with self.subTest(text=text):
                self.assertEqual(found(text), [])


class Constants(Cases):
    def test_names_that_break_the_rule(self):
        cases = [
            ("constexpr int kLimit = 3;", "kLimit"),
            ("namespace qn { inline constexpr double poll_seconds = 1.5; }", "poll_seconds"),
            ("struct S { static constexpr std::size_t slots = 8; };", "slots"),
            ("void f() { constexpr std::string_view in = \"  \"; }", "in"),
            ("namespace { const char* const table_name = \"t\"; }", "table_name"),
            ("const std::array<int, 2> pair = {1, 2};", "pair"),
            ("constexpr int A = 1, second = 2;", "second"),
            ("int f() { return kLimit; }", "kLimit"),  # a use of an old name
        ]
        self.assert_flagged([(text, f"'{name}'") for text, name in cases])

    def test_names_that_follow_it_or_are_not_constants(self):
        cases = [
            "constexpr int LIMIT = 3; inline constexpr std::array<int, 2> PAIR{1, 2};",
            "template <class T> constexpr bool is_small(T t) { return t < 4; }",
            "void f() { if constexpr (LIMIT > 2) { const auto size = g(); } }",
            "struct S { const char* label; constexpr bool operator==(const S&) const = default; };",
            "void f(const std::string& text, const int count);",
            "const char* current_name = nullptr;",  # a pointer that changes
            "const bool fixture_ready = (set_up(), true);",  # computed at run time
            "enum Field { kLang, kCount }; constexpr int NAMES[kCount] = {};",
            "constexpr CLSID CLSID_InProcFreeMarshaler = {}; constexpr IID IID_IUnknown_ = {};",
            "auto l = []() constexpr { return 1; };",
            "// kLimit in a comment\nconst char* s = \"kLimit\";",
        ]
        self.assert_clean(cases)


class Literals(Cases):
    def test_escapes_of_visible_characters(self):
        cases = [
            ('auto s = "Gr\\u00f6\\u00dfe";', "\\u00f6 is visible: write ö"),
            ('auto s = "ge\\xC3\\xB6" "ffnet";', "\\xC3\\xB6 spells U+00F6: write ö"),
            ('auto s = u8"\\xE2\\x80\\xA6";', "spells U+2026: write …"),
            ('auto s = "\\xEF\\xBB\\xBF";', "spells U+FEFF: write \\uFEFF"),
            ('auto s = "\\303\\266";', "spells U+00F6: write ö"),  # octal bytes
            ('auto s = L"\\U0001F600";', "is visible: write 😀"),
            ('auto s = "a\u00a0b";', "invisible U+00A0 written as itself"),
        ]
        self.assert_flagged(cases)

    def test_escapes_that_stay(self):
        cases = [
            'auto s = "Größe … 😀";',
            'auto bom = "\\uFEFF"; auto nbsp = "\\u00A0"; auto icon = "\\uE8A5"; auto zw = "\\u200B";',
            'auto latin1 = "caf\\xE9"; auto utf16 = "\\xFF\\xFE\\xE4\\0"; auto cut = "\\xC3";',
            'auto overlong = "\\xC0\\xAF"; auto surrogate = "\\xED\\xA0\\x80";',
            'auto wide = L"\\xC3\\xB6";',  # wide code units, not UTF-8 bytes
            'auto raw = R"(\\u00f6 \\xC3\\xB6)";',
            "char c = '\\xC3';",
            "// \\u00f6 in a comment",
        ]
        self.assert_clean(cases)


if __name__ == "__main__":
    unittest.main()
