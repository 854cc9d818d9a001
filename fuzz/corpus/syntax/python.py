#!/usr/bin/env python3
"""Module doc
spans lines"""
@decorator
class Foo(Base):
    def run(self, x=0x1F):
        s = 'it\'s'  # comment with "quote"
        if x is None or x == True:
            print(f"{x}", 1_000, 2.5e10)
        return true  # true is no keyword
    r = '''triple
    apostrophes'''
#notlabel is a comment
x = "unclosed
y = 1
