// The tab helpers: text_hash, display_name and language detection of a tab.
#include "app/tab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qn {
namespace {

// A straightforward SipHash-c-d written from the paper, independent of the library.
std::uint64_t rotl(std::uint64_t v, int b) { return (v << b) | (v >> (64 - b)); }

// Mixes the message into four state words, one 8-byte word at a time, with c_rounds rounds per
// word and d_rounds at the end. Taking the round counts and key as arguments lets the published
// 2-4 vectors vouch for the code that then checks the library's 1-3 variant.
std::uint64_t reference_siphash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1,
                                const std::string& m) {
  std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
  std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
  auto round = [&] {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  };
  const std::size_t blocks = m.size() / 8;
  // The extra pass with i == blocks is needed even when the length is a multiple of 8, because the
  // last word carries the length: 16 bytes give three words.
  for (std::size_t i = 0; i <= blocks; ++i) {
    std::uint64_t word = 0;
    if (i < blocks) {
      // Going from the highest byte down puts byte 0 in the lowest bits, a little-endian read on
      // any machine. The unsigned cast keeps bytes from 0x80 up from being sign-extended over the
      // others.
      for (int j = 7; j >= 0; --j) word = (word << 8) | static_cast<unsigned char>(m[i * 8 + j]);
    } else {
      // The top byte holds the length modulo 256 and the leftover bytes fill the word from below.
      // For 15 bytes that is 15 on top and bytes 8 to 14 in the lower seven places.
      word = static_cast<std::uint64_t>(m.size() & 0xFF) << 56;
      for (std::size_t j = 0; j < m.size() % 8; ++j)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(m[i * 8 + j])) << (8 * j);
    }
    v3 ^= word;
    for (int r = 0; r < c_rounds; ++r) round();
    v0 ^= word;
  }
  v2 ^= 0xFF;
  for (int r = 0; r < d_rounds; ++r) round();
  return v0 ^ v1 ^ v2 ^ v3;
}

// Gives the bytes 0, 1, 2 up to n - 1. The zero byte at the front is kept because the string grows
// by push_back and not from a C string.
std::string bytes_upto(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(i));
  return s;
}

TEST(TextHash, ReferenceMatchesPublishedSipHash24Vectors) {
  // The key bytes 00 to 0F, read as two little-endian words.
  const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0F0E0D0C0B0A0908ULL;
  EXPECT_EQ(reference_siphash(2, 4, k0, k1, ""), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(reference_siphash(2, 4, k0, k1, bytes_upto(15)), 0xa129ca6149be45e5ULL);
}

TEST(TextHash, IsSipHash13WithZeroKeyOverTextAndFF) {
  // Every length around the 8-byte packet edges, where the trailing 0xFF may fill one.
  std::string text;
  for (int n = 0; n <= 40; ++n) {
    EXPECT_EQ(text_hash(text), reference_siphash(1, 3, 0, 0, text + "\xFF")) << "length " << n;
    text.push_back(static_cast<char>('a' + n % 26));
  }
  EXPECT_EQ(text_hash("Grüße\n"), reference_siphash(1, 3, 0, 0, "Grüße\n\xFF"));
  EXPECT_NE(text_hash(""), 0u);
  EXPECT_NE(text_hash("a"), text_hash("b"));
}

TEST(TextHash, WithBlocksIsTheSameHashInOnePass) {
  // Sizes around the block edges, where the whole-text hash goes on from block to block,
  // and one large enough for the block hashes to be made on a second thread.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{7}, TEXT_BLOCK_BYTES - 1, TEXT_BLOCK_BYTES, TEXT_BLOCK_BYTES + 9,
        3 * TEXT_BLOCK_BYTES + 5, (std::size_t{4} << 20) + 3}) {
    std::string text(size, 'x');
    // 7 and 26 share no factor, so the text runs through all 26 letters (a, h, o, v, c and on)
    // before it repeats.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
    const HashedText hashed = hash_text_and_blocks(text);
    EXPECT_EQ(hashed.hash, text_hash(text)) << "size " << size;
    // Rounds up: a partial block at the end counts as one, and an empty text has none.
    ASSERT_EQ(hashed.blocks.size(), (size + TEXT_BLOCK_BYTES - 1) / TEXT_BLOCK_BYTES) << "size " << size;
    for (std::size_t b = 0; b < hashed.blocks.size(); ++b) {
      const std::string block = text.substr(b * TEXT_BLOCK_BYTES, TEXT_BLOCK_BYTES);
      // Block hashes take the bare bytes, without the 0xFF that text_hash appends. substr shortens
      // the last block by itself.
      EXPECT_EQ(hashed.blocks[b], reference_siphash(1, 3, 0, 0, block)) << "size " << size << " block " << b;
    }
    EXPECT_EQ(block_hashes(text), hashed.blocks);
  }
}

TEST(DisplayName, Table) {
  // Taken from the current folder so that the paths are absolute on either platform, with a drive
  // where there is one.
  const Path root = std::filesystem::current_path().root_path();
  const struct {
    const char* name;
    std::optional<Path> path;
    const char* title;
    std::string expected;
  } cases[] = {
      {"untitled shows its title", std::nullopt, "Neu 2", "Neu 2"},
      {"a file shows its file name", root / "docs" / "notes.txt", "", "notes.txt"},
      {"a file's name wins over a title", root / "a.md", "ignored", "a.md"},
      {"a root folder shows the whole path", root, "", path_to_text_lossy(root)},
      {"a trailing parent component shows the whole path", root / "x" / "..", "",
       path_to_text_lossy(root / "x" / "..")},
  };
  for (const auto& c : cases) {
    Tab tab;
    tab.path = c.path;
    tab.title = c.title;
    EXPECT_EQ(display_name(tab), c.expected) << c.name;
  }
}

TEST(DetectSyntaxOfTab, ByNameUnlessChosenByHand) {
  Tab tab;
  tab.path = path_from_text("dir/script.py");
  detect_syntax(tab);
  EXPECT_EQ(tab.syntax, Syntax::Python);

  // Differs from what the .py name would give, so a detection that ignored the flag would be
  // noticed.
  tab.syntax = Syntax::Sql;
  tab.syntax_by_hand = true;
  detect_syntax(tab);
  EXPECT_EQ(tab.syntax, Syntax::Sql) << "a hand-chosen language stays";

  Tab untitled;
  untitled.text = "<?xml version=\"1.0\"?>\n<a/>";
  detect_syntax(untitled);
  EXPECT_EQ(untitled.syntax, Syntax::Xml) << "untitled tabs are sniffed by content";
}

}  // namespace
}  // namespace qn
