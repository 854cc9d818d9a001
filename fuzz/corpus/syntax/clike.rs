#include <stdio.h>
  #define X 1
int a = b # c;
#[derive(Debug)]
@Override
/* block
   comment */
const s = `backtick
spans ${lines} \` still`;
char c = 'a';
let n = 0x1Fu + 2f + 10.5e3;
String s = "esc \" quote\
continued";
x = "unclosed
#define after is no label
fn main() -> Result<Vec<u8>, Err> { Some(None) }
über_wörter = ÄÖÜ;
// line comment
