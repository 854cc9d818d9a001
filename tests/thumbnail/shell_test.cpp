// The thumbnail library as the shell meets it: class object, factory, providers, the
// interfaces they answer, streams and the bitmaps they draw.
#include "shell.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qn::testing {
namespace {

using Bgr = Bitmap::Bgr;

// Every thumbnail of this process draws with the fixture font (set before the first).
const bool fixture_fonts = (use_fixture_fonts(), true);

constexpr Bgr WHITE{255, 255, 255};
// The members are blue, green, red, so this is red 200, green 204, blue 210.
constexpr Bgr FRAME{210, 204, 200};

// Takes the usual red, green, blue order and swaps it into the bitmap's order, so the colour table
// below can be written as RGB.
Bgr rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Bgr{b, g, r}; }

// Exact colours of the highlighter's classes (and the first CSV columns) that cover at
// least `min_pixels` pixels, with the leftmost column each appears in.
std::map<std::string, int> class_colours_on(const Bitmap& bitmap, int min_pixels = 12) {
  // Each colour may appear once only, as a pixel is counted for every entry it equals. CSV column
  // 1 has no entry of its own because it shares its colour with "red".
  const std::vector<std::pair<std::string, Bgr>> classes = {
      {"plain", rgb(35, 38, 43)},          {"comment", rgb(56, 142, 60)},  {"string", rgb(163, 21, 21)},
      {"keyword", rgb(0, 51, 179)},        {"number", rgb(176, 90, 0)},    {"attribute", rgb(135, 16, 148)},
      {"punctuation", rgb(107, 112, 121)}, {"label", rgb(2, 119, 189)},    {"red", rgb(198, 40, 40)},
      {"warning", rgb(230, 81, 0)},        {"muted", rgb(140, 145, 153)},  {"column0", rgb(21, 101, 192)},
      {"column2", rgb(46, 125, 50)},       {"column3", rgb(106, 27, 154)}, {"column4", rgb(239, 108, 0)},
  };
  std::map<std::string, int> count, leftmost;
  for (int y = 1; y + 1 < bitmap.height; ++y) {
    for (int x = 1; x + 1 < bitmap.width; ++x) {
      const Bgr pixel = bitmap.at(x, y);
      for (const auto& [name, colour] : classes) {
        if (pixel == colour) {
          ++count[name];
          // The contains test must come first: leftmost[name] would insert a 0 for a new name, and
          // no x is smaller than that. Rows are scanned top to bottom, so a later row can still
          // lower the value.
          if (!leftmost.contains(name) || x < leftmost[name]) leftmost[name] = x;
        }
      }
    }
  }
  std::map<std::string, int> present;
  for (const auto& [name, pixels] : count) {
    // A few pixels may hit a class colour by chance where glyph edges blend into the page. Colours
    // below the threshold are dropped, so tests can compare the whole set for equality.
    if (pixels >= min_pixels) present[name] = leftmost[name];
  }
  return present;
}

// The map is ordered by name, so the pairs are sorted again by x. Two colours starting in the same
// column come out in alphabetical order.
std::vector<std::string> names_left_to_right(const std::map<std::string, int>& colours) {
  std::vector<std::pair<int, std::string>> ordered;
  for (const auto& [name, x] : colours) ordered.emplace_back(x, name);
  std::sort(ordered.begin(), ordered.end());
  std::vector<std::string> names;
  for (const auto& [x, name] : ordered) names.push_back(name);
  return names;
}

// Leaves out the one pixel frame, so the count is 0 for an empty page and positive once any text
// is drawn.
int non_white_interior_pixels(const Bitmap& bitmap) {
  int count = 0;
  for (int y = 1; y + 1 < bitmap.height; ++y) {
    for (int x = 1; x + 1 < bitmap.width; ++x) count += bitmap.at(x, y) == WHITE ? 0 : 1;
  }
  return count;
}

// Covers the library's entry point: the class id and the interface id are judged separately, each
// with its own error code, and null pointers give E_POINTER.
TEST(ThumbsLibrary, ClassObjectAnswers) {
  const ThumbsLibrary& library = thumbs_library();
  struct Case {
    const char* what;
    const CLSID* clsid;
    const IID* iid;
    HRESULT expected;
  };
  const Case cases[] = {
      {"factory", &CLSID_THUMBNAILS, &IID_CLASS_FACTORY, S_OK},
      {"factory identity", &CLSID_THUMBNAILS, &IID_UNKNOWN, S_OK},
      {"factory is no provider", &CLSID_THUMBNAILS, &IID_THUMBNAIL_PROVIDER, E_NOINTERFACE},
      {"another class", &IID_SOMETHING_ELSE, &IID_CLASS_FACTORY, CLASS_E_CLASSNOTAVAILABLE},
      {"null class id", nullptr, &IID_CLASS_FACTORY, E_POINTER},
      {"null interface id", &CLSID_THUMBNAILS, nullptr, E_POINTER},
  };
  for (const Case& c : cases) {
    void* object = const_cast<ThumbsLibrary*>(&library);  // anything but null, to see it cleared
    EXPECT_EQ(library.get_class_object(c.clsid, c.iid, &object), c.expected) << c.what;
    if (c.expected == S_OK) {
      ASSERT_NE(object, nullptr) << c.what;
      // A count of 0 shows that the caller got the only reference, so the library keeps none of
      // its own on the factory.
      EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u) << c.what;
    } else if (c.expected != E_POINTER) {
      // A failed lookup must clear the out pointer, since callers may test it instead of the
      // result. For E_POINTER the value left behind is not checked.
      EXPECT_EQ(object, nullptr) << c.what;
    }
  }
  EXPECT_EQ(library.get_class_object(&CLSID_THUMBNAILS, &IID_CLASS_FACTORY, nullptr), E_POINTER);
  // The factories made above are released by now, yet the answer is S_FALSE, as it is with a
  // provider alive. The library does not offer itself for unloading in either state.
  EXPECT_EQ(library.can_unload_now(), S_FALSE);
  ComPtr<IInitializeWithStream> alive = new_provider();
  EXPECT_EQ(library.can_unload_now(), S_FALSE);
}

// What an object should answer for an interface. Identity means the very pointer it gives for
// IUnknown, Own an interface that must lead back to it, Marshaler and WeakSource get a further
// check of their behaviour, and None means E_NOINTERFACE.
enum class Answer { Identity, Own, Marshaler, WeakSource, None };

// Checks one QueryInterface answer against what the object must give.
void expect_answer(IUnknown* object, const IID& iid, Answer answer, const char* what) {
  // COM compares objects by their IUnknown pointer, so this is the reference value for all checks
  // below.
  ComPtr<IUnknown> identity;
  ASSERT_EQ(object->QueryInterface(IID_UNKNOWN, identity.out()), S_OK);
  // Starts as a valid non-null pointer, so that the None branch can tell a cleared result from one
  // never written.
  void* out = object;
  const HRESULT hr = object->QueryInterface(iid, &out);
  if (answer == Answer::None) {
    EXPECT_EQ(hr, E_NOINTERFACE) << what;
    EXPECT_EQ(out, nullptr) << what;
    return;
  }
  ASSERT_EQ(hr, S_OK) << what;
  // Takes over the reference QueryInterface has just added, without adding another. From here on
  // it is released on every way out, including an ASSERT that returns early.
  ComPtr<IUnknown> got;
  *got.out() = out;
  if (answer == Answer::Identity) {
    EXPECT_EQ(got.get(), identity.get()) << what;
  }
  // Every interface leads back to the same identity.
  ComPtr<IUnknown> back;
  ASSERT_EQ(got->QueryInterface(IID_UNKNOWN, back.out()), S_OK) << what;
  EXPECT_EQ(back.get(), identity.get()) << what;
  if (answer == Answer::Marshaler) {
    CLSID unmarshaler{};
    constexpr DWORD IN_PROCESS = 3;  // MSHCTX_INPROC
    // The cast from void* is right only because this answer is paired with the IMarshal id in the
    // table. A row that used Marshaler with another interface would call through the wrong vtable.
    EXPECT_EQ(static_cast<IMarshal*>(out)->GetUnmarshalClass(IID_UNKNOWN, identity.get(), IN_PROCESS, nullptr,
                                                             0, &unmarshaler),
              S_OK)
        << what;
    // The free-threaded marshaler unmarshals by pointer in the same process.
    EXPECT_TRUE(unmarshaler == guid("{0000033A-0000-0000-C000-000000000046}")) << what;
  }
  if (answer == Answer::WeakSource) {
    ComPtr<IWeakReference> weak;
    ASSERT_EQ(static_cast<IWeakReferenceSource*>(out)->GetWeakReference(weak.out_typed()), S_OK) << what;
    ComPtr<IInspectable> resolved;
    // The object is still alive here, so the weak reference must resolve, and to the same object.
    // Comparing with identity works because IInspectable is itself an Identity answer.
    ASSERT_EQ(weak->Resolve(IID_INSPECTABLE, resolved.out_typed()), S_OK) << what;
    EXPECT_EQ(static_cast<IUnknown*>(resolved.get()), identity.get()) << what;
  }
}

// Asks a factory and a provider for the same list of interfaces. An ASSERT that fails in
// expect_answer leaves only that helper, so the remaining rows are still checked.
TEST(ThumbsLibrary, InterfacesAnswered) {
  struct Row {
    const char* what;
    IID iid;
    Answer factory;
    Answer provider;
  };
  const Row rows[] = {
      {"IUnknown", IID_UNKNOWN, Answer::Identity, Answer::Identity},
      {"IInspectable", IID_INSPECTABLE, Answer::Identity, Answer::Identity},
      {"IAgileObject", IID_AGILE_OBJECT, Answer::Identity, Answer::Identity},
      {"IClassFactory", IID_CLASS_FACTORY, Answer::Own, Answer::None},
      {"IInitializeWithStream", IID_INITIALIZE_WITH_STREAM, Answer::None, Answer::Own},
      {"IThumbnailProvider", IID_THUMBNAIL_PROVIDER, Answer::None, Answer::Own},
      {"IMarshal", IID_MARSHAL, Answer::Marshaler, Answer::Marshaler},
      {"IWeakReferenceSource", IID_WEAK_REFERENCE_SOURCE, Answer::WeakSource, Answer::WeakSource},
      {"IInitializeWithFile", IID_INITIALIZE_WITH_FILE, Answer::None, Answer::None},
      {"unknown interface", IID_SOMETHING_ELSE, Answer::None, Answer::None},
  };
  ComPtr<IClassFactory> factory = thumbnail_factory();
  ComPtr<IInitializeWithStream> provider = new_provider();
  for (const Row& row : rows) {
    expect_answer(factory.get(), row.iid, row.factory, row.what);
    expect_answer(provider.get(), row.iid, row.provider, row.what);
  }
  void* untouched = nullptr;
  // With nowhere to store a pointer the call must fail with E_POINTER, even for an interface the
  // object does have.
  EXPECT_EQ(provider->QueryInterface(IID_UNKNOWN, nullptr), E_POINTER);
  EXPECT_EQ(factory->QueryInterface(IID_CLASS_FACTORY, nullptr), E_POINTER);
  EXPECT_EQ(untouched, nullptr);
}

// The provider answers several interfaces but must live as one object. Counting per interface
// would destroy it while another interface is still held.
TEST(ThumbsLibrary, OneSharedCountPerObject) {
  ComPtr<IInitializeWithStream> provider = new_provider();
  ComPtr<IThumbnailProvider> drawing = as_thumbnail_provider(provider.get());
  // Two references now; each interface changes the same count.
  EXPECT_EQ(drawing->AddRef(), 3u);
  EXPECT_EQ(provider->AddRef(), 4u);
  // The two releases undo the two AddRef calls: 2 to 3 to 4, then back to 3 and 2. The last two
  // references belong to the ComPtrs, so the calls have to stay balanced.
  EXPECT_EQ(drawing->Release(), 3u);
  EXPECT_EQ(provider->Release(), 2u);
}

TEST(ThumbsLibrary, IdentityOperations) {
  ComPtr<IClassFactory> factory = thumbnail_factory();
  ComPtr<IInitializeWithStream> provider = new_provider();
  // The casts give both pointers one common type, which the braced list needs.
  for (IUnknown* object : {static_cast<IUnknown*>(factory.get()), static_cast<IUnknown*>(provider.get())}) {
    ComPtr<IInspectable> inspectable;
    ASSERT_EQ(object->QueryInterface(IID_INSPECTABLE, inspectable.out()), S_OK);
    // All out values start out wrong on purpose: a count of 7, a non-null array, a non-null name
    // and FullTrust. Each check then proves that the method wrote its result rather than left it
    // alone.
    ULONG count = 7;
    IID other = IID_SOMETHING_ELSE;
    IID* iids = &other;
    EXPECT_EQ(inspectable->GetIids(&count, &iids), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(iids, nullptr);
    // Only a non-null marker, not a real string. It must not be handed to any string function.
    HSTRING name = reinterpret_cast<HSTRING>(&count);
    EXPECT_EQ(inspectable->GetRuntimeClassName(&name), S_OK);
    EXPECT_EQ(name, nullptr);  // the empty string
    TrustLevel level = FullTrust;
    EXPECT_EQ(inspectable->GetTrustLevel(&level), S_OK);
    EXPECT_EQ(level, BaseTrust);
    // The array pointer is valid here, so the missing count alone must cause the refusal.
    EXPECT_EQ(inspectable->GetIids(nullptr, &iids), E_POINTER);
    EXPECT_EQ(inspectable->GetRuntimeClassName(nullptr), E_POINTER);
    EXPECT_EQ(inspectable->GetTrustLevel(nullptr), E_POINTER);
  }
}

// A weak reference must not keep its provider alive, and must remain usable after the provider is
// gone.
TEST(ThumbsLibrary, WeakReferenceOutlivesProvider) {
  ComPtr<IWeakReference> weak;
  {
    ComPtr<IInitializeWithStream> provider = new_provider();
    ComPtr<IWeakReferenceSource> source;
    ASSERT_EQ(provider->QueryInterface(IID_WEAK_REFERENCE_SOURCE, source.out()), S_OK);
    ASSERT_EQ(source->GetWeakReference(weak.out_typed()), S_OK);
    ComPtr<IInspectable> alive;
    // First shows that resolving works while the provider lives, since otherwise the null result
    // further down would prove nothing. The strong reference it gives ends with this block, like
    // provider and source.
    ASSERT_EQ(weak->Resolve(IID_THUMBNAIL_PROVIDER, alive.out_typed()), S_OK);
    EXPECT_NE(alive.get(), nullptr);
  }
  ComPtr<IInspectable> gone;
  // Resolving a dead object is not an error: the result is S_OK with a null pointer, so a caller
  // has to test the pointer and not only the HRESULT.
  EXPECT_EQ(weak->Resolve(IID_THUMBNAIL_PROVIDER, gone.out_typed()), S_OK);
  EXPECT_EQ(gone.get(), nullptr);
}

TEST(ThumbsLibrary, FactoryCreatesProviders) {
  ComPtr<IClassFactory> factory = thumbnail_factory();
  // Any non-null outer object asks for aggregation, so the factory's own IUnknown will do.
  ComPtr<IUnknown> outer;
  ASSERT_EQ(factory->QueryInterface(IID_UNKNOWN, outer.out()), S_OK);
  void* object = &factory;
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_THUMBNAIL_PROVIDER, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  object = &factory;
  // The factory can create the provider, but a provider is no class factory. The failure must come
  // with a cleared pointer, so the caller has nothing to release.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_CLASS_FACTORY, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_THUMBNAIL_PROVIDER, nullptr), E_POINTER);
  ComPtr<IThumbnailProvider> provider;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_THUMBNAIL_PROVIDER, provider.out()), S_OK);
  // Lock and unlock are paired, so this test leaves no lock behind for others in the process.
  EXPECT_EQ(factory->LockServer(1), S_OK);
  EXPECT_EQ(factory->LockServer(0), S_OK);
}

// The provider has to refuse each null argument by itself, before any work on a stream or bitmap.
TEST(ThumbsLibrary, NullArgumentsAreRefused) {
  ComPtr<IInitializeWithStream> provider = new_provider();
  EXPECT_EQ(provider->Initialize(nullptr, 0), E_POINTER);
  ComPtr<IThumbnailProvider> drawing = as_thumbnail_provider(provider.get());
  HBITMAP bitmap = nullptr;
  WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
  EXPECT_EQ(drawing->GetThumbnail(256, nullptr, &alpha), E_POINTER);
  EXPECT_EQ(drawing->GetThumbnail(256, &bitmap, nullptr), E_POINTER);
  // With no place for the alpha type, no bitmap may be handed out either; a caller that sees the
  // failure would not delete it.
  EXPECT_EQ(bitmap, nullptr);
}

// The requested size sets the height, held between 16 and 1024: 8 gives 16 and 4000 gives 1024.
// The widths in the table are 0.78 of the height, rounded, so 96 gives 74.88 and then 75.
TEST(ThumbsLibrary, PageSizes) {
  struct Case {
    UINT cx;
    int width, height;
  };
  for (const Case c :
       {Case{8, 12, 16}, Case{16, 12, 16}, Case{96, 75, 96}, Case{256, 200, 256}, Case{4000, 799, 1024}}) {
    const Thumbnail thumbnail = thumbnail_of({u"page.txt", "some text\n"}, c.cx);
    ASSERT_EQ(thumbnail.result, S_OK) << c.cx;
    EXPECT_EQ(thumbnail.alpha, WTSAT_RGB) << c.cx;
    const Bitmap& bitmap = thumbnail.bitmap;
    EXPECT_EQ(bitmap.width, c.width) << c.cx;
    EXPECT_EQ(bitmap.height, c.height) << c.cx;
    EXPECT_TRUE(bitmap.top_down) << c.cx;
    EXPECT_EQ(bitmap.bits_per_pixel, 32) << c.cx;
    // The fourth byte must be 255 everywhere, frame included, so the page is opaque even to a
    // reader that takes that byte as alpha.
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x)
        ASSERT_EQ(bitmap.fourth(x, y), 255) << c.cx << " at " << x << "," << y;
    }
  }
}

void expect_empty_page(const Bitmap& bitmap) {
  // A default Bitmap is 0 by 0 and would pass the loops below without a single check, for instance
  // after a failed thumbnail.
  ASSERT_GT(bitmap.width, 0);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // The frame is exactly one pixel wide on all four sides, and everything inside it must be
      // pure white.
      const bool edge = x == 0 || y == 0 || x == bitmap.width - 1 || y == bitmap.height - 1;
      ASSERT_EQ(bitmap.at(x, y), edge ? FRAME : WHITE) << x << "," << y;
    }
  }
}

TEST(ThumbsLibrary, EmptyFilesGiveTheFramedWhitePage) {
  struct Case {
    UINT cx;
    int width, height;
  };
  for (const Case c : {Case{16, 12, 16}, Case{96, 75, 96}, Case{256, 200, 256}, Case{1024, 799, 1024}}) {
    // expect_empty_page reports only pixel positions, so the trace adds the size to its failures.
    SCOPED_TRACE(c.cx);
    const Thumbnail empty = thumbnail_of({u"empty.txt", ""}, c.cx);
    ASSERT_EQ(empty.result, S_OK);
    EXPECT_EQ(empty.alpha, WTSAT_RGB);
    EXPECT_EQ(empty.bitmap.width, c.width);
    EXPECT_EQ(empty.bitmap.height, c.height);
    expect_empty_page(empty.bitmap);
  }

  // Before any stream, and from the system's own memory stream.
  ComPtr<IInitializeWithStream> provider = new_provider();
  // GetThumbnail before Initialize is no error: the provider draws the page of an empty file,
  // still at the requested size.
  const Thumbnail before = thumbnail_from(as_thumbnail_provider(provider.get()).get(), 96);
  ASSERT_EQ(before.result, S_OK);
  EXPECT_EQ(before.bitmap.width, 75);
  expect_empty_page(before.bitmap);
  ComPtr<IStream> system = make_system_stream("");
  // The same provider has already drawn once and must still accept a stream, then draw at a new
  // size.
  ASSERT_EQ(provider->Initialize(system.get(), 0), S_OK);
  const Thumbnail from_system = thumbnail_from(as_thumbnail_provider(provider.get()).get(), 256);
  ASSERT_EQ(from_system.result, S_OK);
  EXPECT_EQ(from_system.bitmap.width, 200);
  EXPECT_EQ(from_system.bitmap.height, 256);
  expect_empty_page(from_system.bitmap);
}

TEST(ThumbsLibrary, TextKeepsTheFrameAndMargins) {
  std::string text;
  // 40 lines are more than the 26 a page holds, and the long rows of a wide letter press against
  // the right limit.
  for (int line = 0; line < 40; ++line) text += std::string(120, 'W') + "\n";
  const Bitmap bitmap = thumbnail_of({u"full.txt", text}, 256).bitmap;
  const float margin = 0.07f * 256;
  int ink = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const bool edge = x == 0 || y == 0 || x == bitmap.width - 1 || y == bitmap.height - 1;
      if (edge) {
        ASSERT_EQ(bitmap.at(x, y), FRAME) << x << "," << y;
      } else if (!(bitmap.at(x, y) == WHITE)) {
        ++ink;
        // Nothing right of the text limit or in the top and left margins.
        ASSERT_LT(static_cast<float>(x), 200 - 0.6f * margin) << x << "," << y;
        ASSERT_GE(static_cast<float>(y), margin - 1) << x << "," << y;
        ASSERT_GE(static_cast<float>(x), margin - 1) << x << "," << y;
        ASSERT_LE(static_cast<float>(y), 256 - margin + 1) << x << "," << y;
      }
    }
  }
  // Keeps the limits above from passing on a blank page, where no pixel would reach them.
  EXPECT_GT(ink, 2000);
}

TEST(ThumbsLibrary, CsvColumnsInTheirColours) {
  const std::string csv = "id,name,size\nalpha,bravo,charlie\n1,2,3\n";
  // Drawn at 1024 because class_colours_on needs exact colours: small glyphs are mostly blended
  // edges and might not reach 12 pure pixels.
  const auto colours = class_colours_on(thumbnail_of({u"table.csv", csv}, 1024).bitmap);
  // Column 1 has the colour of error lines.
  EXPECT_EQ(names_left_to_right(colours), (std::vector<std::string>{"column0", "muted", "red", "column2"}));
}

// The file is named .txt in both halves, so the name cannot explain the colours; the declaration
// at the start of the content must.
TEST(ThumbsLibrary, XmlDeclarationColoursATextFile) {
  const std::string xml = "<?xml version=\"1.0\"?>\n<root/>\n";
  const auto colours = class_colours_on(thumbnail_of({u"config.txt", xml}, 1024).bitmap);
  EXPECT_EQ(names_left_to_right(colours),
            (std::vector<std::string>{"punctuation", "keyword", "attribute", "string"}));
  // Without the declaration the same file is plain.
  const auto plain = class_colours_on(thumbnail_of({u"config.txt", "xml version=\"1.0\"\n"}, 1024).bitmap);
  // Equality with a single entry also rules out stray classes: the quoted 1.0 must not be coloured
  // as a string or number in a plain file.
  EXPECT_EQ(names_left_to_right(plain), (std::vector<std::string>{"plain"}));
}

// The extension is what follows the last dot, in either case. A name that is only ".csv" counts,
// while "csv" without a dot and "table." with nothing after it do not.
TEST(ThumbsLibrary, ExtensionFromTheStreamName) {
  const std::string csv = "aaaa,bbbb,cccc\n";
  struct Case {
    std::u16string name;
    bool coloured_as_csv;
  };
  const Case cases[] = {
      {u"table.csv", true},
      {u"archive.tar.csv", true},
      {u"table.CSV", true},
      {u".csv", true},
      {u"csv", false},
      {u"table.csv.txt", false},
      {u"table.", false},
      // A lone surrogate in the name becomes U+FFFD; the extension is still found.
      {std::u16string{u'a', static_cast<char16_t>(0xD800), u'.', u'c', u's', u'v'}, true},
      {std::u16string{u'a', u'.', u'c', u's', u'v', static_cast<char16_t>(0xDC00)}, false},
  };
  for (const Case& c : cases) {
    const auto colours = class_colours_on(thumbnail_of({c.name, csv}, 1024).bitmap);
    // Column 0's colour is the sign that the CSV rules were used. The narrowing of the name to
    // char only serves the failure message.
    EXPECT_EQ(colours.contains("column0"), c.coloured_as_csv) << std::string(c.name.begin(), c.name.end());
  }
}

// One provider goes through three Initialize calls, and the last two bring content but no name.
// The "csv" learned from the first must survive both.
TEST(ThumbsLibrary, NamelessStreamKeepsTheLastExtension) {
  const std::string csv = "aaaa,bbbb,cccc\n";
  ComPtr<IInitializeWithStream> provider = new_provider();
  ComPtr<IStream> named = make_stream({u"table.csv", csv});
  ASSERT_EQ(provider->Initialize(named.get(), 0), S_OK);
  // Two ways of having no name: a Stat that succeeds without one, and a Stat that fails. Neither
  // may make Initialize fail.
  StreamScript failing{std::nullopt, csv};
  failing.failing_stat = true;
  for (const StreamScript& script : {StreamScript{std::nullopt, csv}, failing}) {
    ComPtr<IStream> stream = make_stream(script);
    ASSERT_EQ(provider->Initialize(stream.get(), 0), S_OK);
    const Thumbnail thumbnail = thumbnail_from(as_thumbnail_provider(provider.get()).get(), 1024);
    EXPECT_TRUE(class_colours_on(thumbnail.bitmap).contains("column0"));
  }
}

TEST(ThumbsLibrary, ReadsAtMostTheFirst64KiB) {
  std::string big(200000, 'x');
  // Declared before the stream and so destroyed after it, because the stream writes to the log for
  // as long as it lives.
  StreamLog log;
  ComPtr<IInitializeWithStream> provider = new_provider();
  StreamScript script{u"big.txt", big};
  script.chunk = 20000;
  ComPtr<IStream> stream = make_stream(script, &log);
  ASSERT_EQ(provider->Initialize(stream.get(), 0), S_OK);
  EXPECT_EQ(log.delivered, 65536u);
  // Each request asks for what is left of 65536: after 20000 bytes come 45536, then 25536, then
  // 5536. Short reads must not end the loop early, and no read follows once the limit is reached.
  EXPECT_EQ(log.requested, (std::vector<ULONG>{65536, 45536, 25536, 5536}));
}

// The second stream is empty, so any text left over from the first would show as ink on the page.
TEST(ThumbsLibrary, SecondInitializeStartsAfresh) {
  ComPtr<IInitializeWithStream> provider = new_provider();
  ComPtr<IStream> text = make_stream({u"a.txt", "some words\n"});
  ASSERT_EQ(provider->Initialize(text.get(), 0), S_OK);
  ComPtr<IStream> empty = make_stream({u"b.txt", ""});
  ASSERT_EQ(provider->Initialize(empty.get(), 0), S_OK);
  expect_empty_page(thumbnail_from(as_thumbnail_provider(provider.get()).get(), 256).bitmap);
}

TEST(ThumbsLibrary, FailingReadKeepsWhatCameBefore) {
  const std::string first = "first part\n";
  StreamScript failing{u"log.txt", first + "never read\n"};
  // The chunk is exactly the first line, 11 bytes, so read 1 delivers all of it and read 2 fails
  // before a byte of the second line arrives.
  failing.chunk = first.size();
  failing.failing_read = 2;
  StreamLog log;
  ComPtr<IInitializeWithStream> provider = new_provider();
  ComPtr<IStream> stream = make_stream(failing, &log);
  ASSERT_EQ(provider->Initialize(stream.get(), 0), S_OK);
  // The failing read is logged too, so a size of 2 means one good read, one failure and no retry.
  EXPECT_EQ(log.requested.size(), 2u);
  const Thumbnail got = thumbnail_from(as_thumbnail_provider(provider.get()).get(), 256);
  const Thumbnail expected = thumbnail_of({u"log.txt", first}, 256);
  ASSERT_EQ(got.result, S_OK);
  // The page must match that of a file holding only the first line. Comparing pixels shows that
  // nothing of the failed read was drawn.
  EXPECT_EQ(got.bitmap.pixels, expected.bitmap.pixels);
  EXPECT_GT(non_white_interior_pixels(got.bitmap), 0);
}

// Every thread makes its own streams and providers, so what they share is the library itself,
// including its font.
TEST(ThumbsLibrary, ProvidersDrawOnSeveralThreadsAtOnce) {
  const StreamScript csv{u"table.csv", "id,name,size\nalpha,bravo,charlie\n1,2,3\n"};
  const StreamScript text{u"notes.txt", "Some notes\n\twith a tab\n"};
  // The reference pages are drawn on this thread before any other starts, and are only read
  // afterwards.
  const std::vector<std::uint8_t> csv_page = thumbnail_of(csv, 256).bitmap.pixels;
  const std::vector<std::uint8_t> text_page = thumbnail_of(text, 96).bitmap.pixels;
  // One counter per thread, each written by its own thread only, so no lock is needed. Elements of
  // a vector<bool> would share bytes and lose that property.
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    // t is captured by value because it changes as the loop goes on. The references stay valid
    // since all threads are joined before the locals go away.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        // Thread and round together pick the page: in round 0 thread 0 draws text and thread 1
        // CSV, and in round 1 they swap. Different contents and sizes thus run side by side.
        const bool odd = (t + static_cast<std::size_t>(round)) % 2 == 1;
        const Thumbnail got = odd ? thumbnail_of(csv, 256) : thumbnail_of(text, 96);
        if (got.result != S_OK || got.bitmap.pixels != (odd ? csv_page : text_page)) ++mismatches[t];
      }
    });
  }
  // All threads must have finished before the counters are read below.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(mismatches.size(), 0));
}

}  // namespace
}  // namespace qn::testing
