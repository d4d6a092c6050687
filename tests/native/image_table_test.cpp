// The window's image table: which bytes an image string's file resolves to, the mask colour
// applied while decoding, and one decoded image per file and mask.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fakes/test_window.h"
#include "fixtures/reader/png_builder.h"
#include "fixtures/reader/zip_builder.h"
#include "kit/core/utf8.h"

using fakes::DrawOp;
using fakes::RecordingCanvas;
using kit::Rect;

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kGreen = 0xFF00FF00;

std::vector<const kit::DecodedImage*> PaintedImages(fakes::TestWindow& w) {
  RecordingCanvas canvas;
  w.pm.Paint(canvas, Rect{0, 0, w.pm.ClientSize().cx, w.pm.ClientSize().cy});
  std::vector<const kit::DecodedImage*> out;
  for (const DrawOp& op : canvas.ops) {
    if (op.kind == "image") out.push_back(op.image);
  }
  return out;
}

// A valid PNG padded with an ancillary chunk to more than size bytes (decoders skip it).
std::string PaddedPng(size_t size) {
  std::string png = kit_fixtures::EncodePng(1, 1, {kGreen});
  std::string chunk;
  kit_fixtures::PutPngChunk(chunk, "tEXt", std::string("k\0", 2) + std::string(size, 'a'));
  const size_t afterHeader = 8 + 25;  // signature and IHDR chunk
  return png.insert(afterHeader, chunk);
}

// Runs in a fresh temporary folder as the current directory, so that file fallbacks are seen.
class InTemporaryFolder {
 public:
  InTemporaryFolder() {
    char pattern[] = "/tmp/image_table_testXXXXXX";
    folder_ = mkdtemp(pattern);
    char* cwd = getcwd(nullptr, 0);
    previous_ = cwd;
    std::free(cwd);
    EXPECT_EQ(chdir(folder_.c_str()), 0);
  }
  ~InTemporaryFolder() {
    for (const std::string& f : files_) std::remove(f.c_str());
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    rmdir(folder_.c_str());
  }
  void Write(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(folder_ + "/" + name);
  }

 private:
  std::string folder_, previous_;
  std::vector<std::string> files_;
};

}  // namespace

TEST(ImageTable, MaskColourBecomesTransparentAndIsPartOfTheKey) {
  fakes::TestWindow w;
  w.source.docs[L"m.png"] = kit_fixtures::EncodePng(2, 1, {kMagenta, kGreen});
  w.Load(L"<W><VerticalLayout><Control bkimage=\"m.png\"/><Control bkimage=\"file='m.png' mask='#FFFF00FF'\"/>"
         L"<Control bkimage=\"file='m.png' mask='0xFF00FF'\"/><Control bkimage=\"file='m.png' mask='#FF00FF00'\"/>"
         L"</VerticalLayout></W>",
         {10, 40});
  auto images = PaintedImages(w);
  ASSERT_EQ(images.size(), 4u);
  const kit::DecodedImage* plain = images[0];
  const kit::DecodedImage* masked = images[1];
  ASSERT_NE(plain, masked);
  // The mask is compared on the colour alone, whatever alpha its value carries.
  EXPECT_EQ(images[2], masked);
  EXPECT_NE(images[3], masked);
  EXPECT_EQ(plain->pixels, (std::vector<uint32_t>{kMagenta, kGreen}));
  EXPECT_FALSE(plain->hasAlpha);
  EXPECT_EQ(masked->pixels, (std::vector<uint32_t>{0u, kGreen}));
  EXPECT_TRUE(masked->hasAlpha);
  EXPECT_EQ(images[3]->pixels, (std::vector<uint32_t>{kMagenta, 0u}));
  EXPECT_EQ(w.source.reads[L"m.png"], 3);  // once per distinct mask, not once per control
}

TEST(ImageTable, ReadsOnlyFromItsSourceNeverFromTheCurrentFolder) {
  InTemporaryFolder folder;
  const std::string good = kit_fixtures::EncodePng(1, 1, {kGreen});
  for (const char* name : {"bad_crc.png", "empty.png", "only_file.png", "n@2x.png", "finish@x1.png"}) {
    folder.Write(name, good);
  }

  kit_fixtures::ZipBuilder zip;
  zip.Add("bad_crc.png", good).crc = 1234;
  zip.Add("empty.png", "");
  zip.Add("big.png", PaddedPng(kit::kMaxDocumentBytes + 10));
  zip.Add("huge.png", std::string(kit::kMaxImageBytes + 1, '\0'));
  const std::string bytes = zip.Build();
  std::string error;
  auto archive = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
  ASSERT_NE(archive, nullptr) << error;
  kit::ZipDocumentSource source(archive.get());
  kit::ImageTable table;
  table.SetSource(&source);

  EXPECT_EQ(table.Find({L"bad_crc.png"}), nullptr);   // read failures are failures, not lookups elsewhere
  EXPECT_EQ(table.Find({L"empty.png"}), nullptr);
  EXPECT_EQ(table.Find({L"huge.png"}), nullptr);      // above the image cap
  const kit::DecodedImage* big = table.Find({L"big.png"});  // above the document cap, within the image cap
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->pixels, (std::vector<uint32_t>{kGreen}));
  // Files beside the process (a downloads folder, say) are not the skin's.
  EXPECT_EQ(table.Find({L"only_file.png"}), nullptr);
  EXPECT_EQ(table.Find({L"finish@x1.png"}), nullptr);
  EXPECT_EQ(table.Find({L"nowhere.png"}), nullptr);
  kit::ImageTable withoutSource;
  EXPECT_EQ(withoutSource.Find({L"only_file.png"}), nullptr);
}

// A packed skin whose button names a hot image and a 2x image it lacks: the hot button keeps its
// normal look at any scale, whatever lies in the current folder.
TEST(ImageTable, MissingStateAnd2xImagesFallBackToThePackedOnes) {
  InTemporaryFolder folder;
  folder.Write("h.png", kit_fixtures::EncodePng(1, 1, {kMagenta}));
  folder.Write("n@2x.png", kit_fixtures::EncodePng(2, 2, {kMagenta, kMagenta, kMagenta, kMagenta}));
  for (int dpi : {kit::kDesignDpi, 2 * kit::kDesignDpi}) {
    SCOPED_TRACE(dpi);
    fakes::TestWindow w;
    w.pm.SetScale(kit::Scale(dpi));
    w.source.docs[L"n.png"] = kit_fixtures::EncodePng(1, 1, {kGreen});
    w.Load(L"<W><Button name=\"b\" normalimage=\"n.png\" hotimage=\"h.png\"/></W>", {10, 10});
    w.pm.OnMouseMove(kit::Point{5, 5});
    auto images = PaintedImages(w);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->pixels, (std::vector<uint32_t>{kGreen}));
  }
}
