// The resources of the built Quillnote.exe, loaded as a data file: the icon group with
// its nine PNG sizes, the manifest's entries and the version block.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "embedded_icon.h"
#include "quillnote_version.h"

namespace {

// Holds the program mapped for the length of a test. The spans that resource() returns point into
// this mapping, so they must not outlive the object.
struct Program {
  // With these flags the file is mapped only for its resources and none of its code runs. A failed
  // load leaves null, which each test checks before use.
  HMODULE module =
      LoadLibraryExA(QN_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ~Program() {
    if (module != nullptr) FreeLibrary(module);
  }
};

// Looks up a resource by type and number and returns its bytes without copying them. A missing
// resource gives an empty span, which the callers turn into a test failure.
std::span<const std::uint8_t> resource(HMODULE module, LPCWSTR type, WORD id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return {};
  return {static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(module, found)};
}

std::uint32_t big_endian_32(const std::uint8_t* p) {
  // Each byte is widened before the shift, since a byte of 0x80 or more moved up by 24 would not
  // fit a signed int. The bytes 00 00 01 00 give 256.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved, type, count;
};
// Packing to 2 keeps this at the 14 bytes it has in the resource. Default alignment would pad it
// to 16 because of the DWORD, and every entry after the first would be read from the wrong place.
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits_per_pixel;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(ProgramResources, IconGroupHasTheNinePngSizes) {
  Program program;
  ASSERT_NE(program.module, nullptr) << "cannot load " << QN_PROGRAM;
  const auto group = resource(program.module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, 1);
  ASSERT_GE(group.size(), sizeof(IconGroupHeader)) << "no icon group";
  IconGroupHeader header;
  // The bytes are copied out because the span promises no alignment for the struct.
  std::memcpy(&header, group.data(), sizeof header);
  EXPECT_EQ(header.type, 1);  // icons, not cursors
  // The exact size also keeps the loop below inside the span. For nine icons it is 6 + 9 * 14 =
  // 132 bytes.
  ASSERT_EQ(group.size(), sizeof header + header.count * sizeof(IconGroupEntry));

  std::vector<int> sizes;
  for (WORD i = 0; i < header.count; ++i) {
    IconGroupEntry entry;
    std::memcpy(&entry, group.data() + sizeof header + i * sizeof entry, sizeof entry);
    const int size = entry.width == 0 ? 256 : entry.width;  // 0 stands for 256
    sizes.push_back(size);
    EXPECT_EQ(entry.height, entry.width) << size;
    EXPECT_EQ(entry.bits_per_pixel, 32) << size;
    // The group holds only descriptions; each image is a resource of its own, found through the
    // entry's id.
    const auto image = resource(program.module, MAKEINTRESOURCEW(3) /* RT_ICON */, entry.id);
    ASSERT_EQ(image.size(), entry.bytes) << size;
    // A PNG of 8-bit RGBA: signature, then IHDR with width, height, depth and colour type.
    ASSERT_GE(image.size(), 26u) << size;
    EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 4), "PNG") << size;
    // Width starts at byte 16, after the signature of 8 bytes and the chunk's length and type of 4
    // each. Height is at 20, depth at 24 and colour type at 25, hence the minimum of 26 bytes.
    EXPECT_EQ(big_endian_32(image.data() + 16), static_cast<std::uint32_t>(size));
    EXPECT_EQ(big_endian_32(image.data() + 20), static_cast<std::uint32_t>(size));
    EXPECT_EQ(image[24], 8) << size;
    EXPECT_EQ(image[25], 6) << size;
    if (size == 256) {
      const auto window_icon = qn::embedded_icon_png();
      // Given both end iterators, std::equal compares the lengths too, so a truncated copy fails.
      EXPECT_TRUE(std::equal(image.begin(), image.end(), window_icon.begin(), window_icon.end()))
          << "the 256-px image differs from the window icon";
    }
  }
  // Sorting makes the order in the group irrelevant, while a missing, extra or repeated size still
  // fails.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
}

TEST(ProgramResources, ManifestAsksForPerMonitorDpiControlsAndWindows10) {
  Program program;
  ASSERT_NE(program.module, nullptr) << "cannot load " << QN_PROGRAM;
  const auto bytes = resource(program.module, MAKEINTRESOURCEW(24) /* RT_MANIFEST */, 1);
  ASSERT_FALSE(bytes.empty()) << "no manifest";
  const std::string manifest(bytes.begin(), bytes.end());
  const struct {
    const char* what;
    const char* pattern;
  } entries[] = {
      {"own identity", R"(<assemblyIdentity\s+type="win32"\s+name="Quillnote"\s+version="1\.0\.0\.0"\s*/>)"},
      {"DPI awareness", R"(<dpiAwareness\s[^>]*>\s*PerMonitorV2\s*</dpiAwareness>)"},
      {"older DPI form", R"(<dpiAware\s[^>]*>\s*true/pm\s*</dpiAware>)"},
      {"common controls 6",
       R"(<dependentAssembly>\s*<assemblyIdentity\s+type="win32"\s+name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0")"},
      {"Windows 10", R"(<supportedOS\s+Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"\s*/>)"},
  };
  for (const auto& entry : entries) {
    // The patterns may match anywhere in the manifest and allow for line breaks between
    // attributes, but the order of the attributes is fixed.
    EXPECT_TRUE(std::regex_search(manifest, std::regex(entry.pattern))) << entry.what;
  }
}

// Reads one string from the version block, under a fixed string table key. A missing name gives an
// empty string, which then fails the caller's comparison. The text is copied, so the result does
// not depend on `block`.
std::wstring version_text(const std::vector<char>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return L"";
  return static_cast<const wchar_t*>(value);
}

TEST(ProgramResources, VersionBlockCarriesTheProjectVersion) {
  const std::wstring path = [] {
    const std::string narrow = QN_PROGRAM;
    return std::wstring(narrow.begin(), narrow.end());
  }();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version block";
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  void* fixed_value = nullptr;
  UINT fixed_length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed_value, &fixed_length));
  ASSERT_EQ(fixed_length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixed_value);
  // MAKELONG takes the low word first, so the major number and the patch number land in the high
  // words. Version 1.2.3 would give 0x00010002 and 0x00030000.
  const DWORD high = MAKELONG(QN_VERSION_MINOR, QN_VERSION_MAJOR), low = MAKELONG(0, QN_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);

  const std::string text = QN_VERSION_TEXT;
  const std::wstring wide_version(text.begin(), text.end());
  // The strings are stored apart from the numeric fields above, so each form is checked on its
  // own.
  EXPECT_EQ(version_text(block, L"FileVersion"), wide_version);
  EXPECT_EQ(version_text(block, L"ProductVersion"), wide_version);
  EXPECT_EQ(version_text(block, L"ProductName"), L"Quillnote");
  EXPECT_EQ(version_text(block, L"OriginalFilename"), L"Quillnote.exe");
}

}  // namespace
