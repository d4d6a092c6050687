#include "kit/core/zip_archive.h"

#include <gtest/gtest.h>

#include "fixtures/reader/zip_builder.h"

namespace {

using kit::ZipArchive;
using kit_fixtures::ZipBuilder;

std::unique_ptr<ZipArchive> OpenBytes(const std::string& bytes, std::string& error) {
  return ZipArchive::Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// Reads name from an archive built by builder; returns the error, or "" with out filled.
std::string ReadFrom(const ZipBuilder& builder, const std::wstring& name, std::string& out,
                     size_t maxSize = kit::kMaxDocumentBytes) {
  std::string bytes = builder.Build();
  std::string error;
  auto archive = OpenBytes(bytes, error);
  if (!archive) return "open failed: " + error;
  if (!archive->Read(name, out, error, maxSize)) return error;
  return "";
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesByNameIgnoringCase) {
  const std::string layout = "<?xml version=\"1.0\"?><Window size=\"582,362\"></Window>" + std::string(500, ' ');
  const std::string image("\x89PNG\r\n\x1a\n\0\0\0binary", 20);
  ZipBuilder builder;
  builder.Add("install.xml", layout, 8);
  builder.Add("checkbox.png", image, 0);
  builder.SetComment("an archive comment with PK\x05\x06 inside");
  std::string bytes = builder.Build();

  std::string error;
  auto archive = OpenBytes(bytes, error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), 2u);
  EXPECT_EQ(archive->Entries()[0].name, "install.xml");
  EXPECT_EQ(archive->Entries()[0].method, 8);
  EXPECT_LT(archive->Entries()[0].compressedSize, archive->Entries()[0].size);
  EXPECT_EQ(archive->Entries()[1].method, 0);

  for (const wchar_t* name : {L"install.xml", L"INSTALL.XML", L"Install.Xml"}) {
    std::string out;
    ASSERT_TRUE(archive->Read(name, out, error, kit::kMaxDocumentBytes)) << error;
    EXPECT_EQ(out, layout);
  }
  std::string out;
  ASSERT_TRUE(archive->Read(L"CheckBox.PNG", out, error, kit::kMaxDocumentBytes)) << error;
  EXPECT_EQ(out, image);
  EXPECT_TRUE(archive->Contains(L"CHECKBOX.png"));
  EXPECT_FALSE(archive->Contains(L"checkbox.pn"));
  EXPECT_FALSE(archive->Contains(L"checkbox.png "));
}

TEST(ZipArchive, DocumentSizeLimitIsInclusive) {
  ZipBuilder builder;
  builder.Add("exact.xml", std::string(kit::kMaxDocumentBytes, 'a'));
  builder.Add("over.xml", std::string(kit::kMaxDocumentBytes + 1, 'a'));
  std::string out;
  EXPECT_EQ(ReadFrom(builder, L"exact.xml", out), "");
  EXPECT_EQ(out.size(), kit::kMaxDocumentBytes);
  EXPECT_EQ(ReadFrom(builder, L"over.xml", out), "File too large");
  EXPECT_TRUE(out.empty());
}

TEST(ZipArchive, ReadFailuresNameTheirReason) {
  struct Case {
    const char* what;
    kit_fixtures::ZipFixtureEntry entry;
    const char* error;
  };
  auto entry = [](std::string data, uint16_t method) {
    kit_fixtures::ZipFixtureEntry e;
    e.name = "a.xml";
    e.data = std::move(data);
    e.method = method;
    return e;
  };
  std::vector<Case> cases;
  cases.push_back({"empty entry", entry("", 8), "File is empty"});
  cases.push_back({"empty stored entry", entry("", 0), "File is empty"});
  Case badCrc{"wrong CRC", entry("hello world", 8), "Could not unzip file"};
  badCrc.entry.crc = 0x12345678;
  cases.push_back(badCrc);
  Case badStoredCrc{"wrong CRC, stored", entry("hello world", 0), "Could not unzip file"};
  badStoredCrc.entry.crc = 0;
  cases.push_back(badStoredCrc);
  cases.push_back({"method other than stored and deflate", entry("hello world", 12), "Could not unzip file"});
  Case encrypted{"encrypted", entry("hello world", 8), "Could not unzip file"};
  encrypted.entry.flags = 1;
  cases.push_back(encrypted);
  Case sizeTooSmall{"declared size smaller than the data", entry(std::string(1000, 'x'), 8), "Could not unzip file"};
  sizeTooSmall.entry.declaredSize = 999;
  cases.push_back(sizeTooSmall);
  Case sizeTooLarge{"declared size larger than the data", entry(std::string(1000, 'x'), 8), "Could not unzip file"};
  sizeTooLarge.entry.declaredSize = 1001;
  cases.push_back(sizeTooLarge);
  Case storedSize{"stored with sizes that differ", entry("hello world", 0), "Could not unzip file"};
  storedSize.entry.declaredSize = 5;
  cases.push_back(storedSize);
  Case hugeClaim{"claims more than the limit", entry("tiny", 8), "File too large"};
  hugeClaim.entry.declaredSize = 0xFFFFFFF0u;
  cases.push_back(hugeClaim);

  for (const Case& c : cases) {
    ZipBuilder builder;
    builder.Add("other.xml", "fine");
    builder.Add(c.entry.name, c.entry.data, c.entry.method) = c.entry;
    std::string out = "stale";
    EXPECT_EQ(ReadFrom(builder, L"a.xml", out), c.error) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    // A bad entry spoils only itself.
    EXPECT_EQ(ReadFrom(builder, L"other.xml", out), "") << c.what;
  }
  ZipBuilder builder;
  builder.Add("a.xml", "x");
  std::string out;
  EXPECT_EQ(ReadFrom(builder, L"b.xml", out), "Could not find ziped file");
}

TEST(ZipArchive, RejectsArchivesWhoseStructureDoesNotHold) {
  ZipBuilder good;
  good.Add("install.xml", std::string(300, 'a'));
  good.Add("logo.png", std::string(200, 'b'), 0);
  const std::string bytes = good.Build();

  std::vector<std::pair<std::string, std::string>> cases;
  cases.push_back({"no bytes", ""});
  cases.push_back({"not an archive", std::string(4096, 'z')});
  // Every cut through the archive loses the end record or leaves offsets pointing outside.
  for (size_t cut : {size_t{1}, size_t{10}, size_t{22}, size_t{50}, bytes.size() / 2, bytes.size() - 30})
    cases.push_back({"truncated by " + std::to_string(cut), bytes.substr(0, bytes.size() - cut)});
  cases.push_back({"bytes removed from the front", bytes.substr(7)});

  auto patched = [&bytes](size_t offsetFromEnd, const std::string& value) {
    std::string b = bytes;
    b.replace(b.size() - offsetFromEnd, value.size(), value);
    return b;
  };
  // End record fields, counted back from the end (no comment): entries at -12, size at -10,
  // offset at -6, disk numbers at -18 and -16.
  cases.push_back({"ZIP64 entry count", patched(12, std::string("\xff\xff\xff\xff", 4))});
  cases.push_back({"directory offset past the end", patched(6, std::string("\xff\xff\xff\x7f", 4))});
  cases.push_back({"directory size too large", patched(10, std::string("\x00\x10\x00\x00", 4))});
  cases.push_back({"second disk", patched(18, std::string("\x01\x00", 2))});
  cases.push_back({"more entries claimed than present", patched(12, std::string("\x03\x00\x03\x00", 4))});

  ZipBuilder overlapping;
  overlapping.Add("first.xml", std::string(300, 'a'));
  overlapping.Add("second.xml", std::string(300, 'a')).shareDataOf = 0;
  cases.push_back({"two entries sharing data", overlapping.Build()});

  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(OpenBytes(c.second, error), nullptr) << c.first;
    EXPECT_EQ(error, "Error opening zip file") << c.first;
  }
  std::string error;
  EXPECT_EQ(ZipArchive::Open(nullptr, 0, error), nullptr);
}

TEST(ZipArchive, EmptyArchiveOpensWithNoEntries) {
  std::string bytes = ZipBuilder().Build();
  std::string error, out;
  auto archive = OpenBytes(bytes, error);
  ASSERT_TRUE(archive) << error;
  EXPECT_TRUE(archive->Entries().empty());
  EXPECT_FALSE(archive->Read(L"install.xml", out, error, kit::kMaxDocumentBytes));
  EXPECT_EQ(error, "Could not find ziped file");
}

}  // namespace
