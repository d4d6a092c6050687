/*
 * Exercises ZipArchive against archives assembled in memory by ZipBuilder and against one fixed
 * ZIP64 archive. Open parses the directory and, with one message, refuses any structure that does
 * not fit the bytes. Read looks entries up by name regardless of case, keeps an inclusive size
 * limit and reports one of a few fixed error strings. Each test builds bytes, opens them through
 * OpenBytes, then reads entries or inspects Entries, keeping the byte string alive beside the
 * archive it opened.
 */
#include "kit/core/zip_archive.h"

#include <gtest/gtest.h>

#include "fixtures/reader/zip_builder.h"

namespace {

using kit::ZipArchive;
using kit_fixtures::ZipBuilder;

// Adapts a std::string of archive bytes to the pointer-and-length form ZipArchive::Open takes; on
// a null result error holds Open's message.
std::unique_ptr<ZipArchive> OpenBytes(const std::string& bytes, std::string& error) {
  return ZipArchive::Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// Reads name from an archive built by builder; returns the error, or "" with out filled.
std::string ReadFrom(const ZipBuilder& builder, const std::wstring& name, std::string& out,
                     size_t maxSize = kit::kMaxDocumentBytes) {
  // bytes stays alive until the function returns, so the archive is used only while its buffer
  // exists.
  std::string bytes = builder.Build();
  std::string error;
  auto archive = OpenBytes(bytes, error);
  // The open error gets a prefix so a test can tell an open failure from a read failure; read
  // errors come back unchanged, which is what ReadFailuresNameTheirReason compares against.
  if (!archive) return "open failed: " + error;
  if (!archive->Read(name, out, error, maxSize)) return error;
  return "";
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesByNameIgnoringCase) {
  // The 500 trailing spaces make the layout compress well, so the deflated entry is smaller and
  // the compressedSize check below has something to show.
  const std::string layout = "<?xml version=\"1.0\"?><Window size=\"582,362\"></Window>" + std::string(500, ' ');
  const std::string image("\x89PNG\r\n\x1a\n\0\0\0binary", 20);
  ZipBuilder builder;
  // The third argument is the method: 8 deflates the entry and 0 stores it as is.
  builder.Add("install.xml", layout, 8);
  builder.Add("checkbox.png", image, 0);
  // The comment holds the end-record signature, so Open must still find the real end record and
  // not the copy inside the comment.
  builder.SetComment("an archive comment with PK\x05\x06 inside");
  std::string bytes = builder.Build();

  std::string error;
  auto archive = OpenBytes(bytes, error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), 2u);
  // Entries keeps the order in which the builder added them.
  EXPECT_EQ(archive->Entries()[0].name, "install.xml");
  EXPECT_EQ(archive->Entries()[0].method, 8);
  EXPECT_LT(archive->Entries()[0].compressedSize, archive->Entries()[0].size);
  EXPECT_EQ(archive->Entries()[1].method, 0);

  // Three spellings of one name all find the same entry, so lookup ignores case.
  for (const wchar_t* name : {L"install.xml", L"INSTALL.XML", L"Install.Xml"}) {
    std::string out;
    ASSERT_TRUE(archive->Read(name, out, error, kit::kMaxDocumentBytes)) << error;
    EXPECT_EQ(out, layout);
  }
  std::string out;
  ASSERT_TRUE(archive->Read(L"CheckBox.PNG", out, error, kit::kMaxDocumentBytes)) << error;
  EXPECT_EQ(out, image);
  EXPECT_TRUE(archive->Contains(L"CHECKBOX.png"));
  // A name one character short, or one with a trailing space, does not match: case is folded, but
  // names are neither trimmed nor matched by prefix.
  EXPECT_FALSE(archive->Contains(L"checkbox.pn"));
  EXPECT_FALSE(archive->Contains(L"checkbox.png "));
}

// kMaxDocumentBytes itself is allowed, and one byte more is refused with "File too large".
TEST(ZipArchive, DocumentSizeLimitIsInclusive) {
  ZipBuilder builder;
  builder.Add("exact.xml", std::string(kit::kMaxDocumentBytes, 'a'));
  builder.Add("over.xml", std::string(kit::kMaxDocumentBytes + 1, 'a'));
  std::string out;
  EXPECT_EQ(ReadFrom(builder, L"exact.xml", out), "");
  EXPECT_EQ(out.size(), kit::kMaxDocumentBytes);
  EXPECT_EQ(ReadFrom(builder, L"over.xml", out), "File too large");
  // out still held the exact entry's bytes from the first read, so its emptiness shows that a
  // refused Read clears the output.
  EXPECT_TRUE(out.empty());
}

// Each case spoils one entry, a.xml, beside a good other.xml and checks the fixed string Read
// gives back.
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
  // The CRC is overwritten after the data is set, so the entry no longer matches its checksum.
  badCrc.entry.crc = 0x12345678;
  cases.push_back(badCrc);
  Case badStoredCrc{"wrong CRC, stored", entry("hello world", 0), "Could not unzip file"};
  badStoredCrc.entry.crc = 0;
  cases.push_back(badStoredCrc);
  cases.push_back({"method other than stored and deflate", entry("hello world", 12), "Could not unzip file"});
  Case encrypted{"encrypted", entry("hello world", 8), "Could not unzip file"};
  encrypted.entry.flags = 1;
  cases.push_back(encrypted);
  // Declared sizes of 999 and 1001 bracket the real 1000 bytes, so the inflated length must equal
  // the declared size exactly, neither more nor less.
  Case sizeTooSmall{"declared size smaller than the data", entry(std::string(1000, 'x'), 8), "Could not unzip file"};
  sizeTooSmall.entry.declaredSize = 999;
  cases.push_back(sizeTooSmall);
  Case sizeTooLarge{"declared size larger than the data", entry(std::string(1000, 'x'), 8), "Could not unzip file"};
  sizeTooLarge.entry.declaredSize = 1001;
  cases.push_back(sizeTooLarge);
  Case storedSize{"stored with sizes that differ", entry("hello world", 0), "Could not unzip file"};
  storedSize.entry.declaredSize = 5;
  cases.push_back(storedSize);
  // A declared size of 0xFFFFFFF0 over four bytes of data is reported as "File too large", not as
  // a broken entry, so the size limit wins over the data's own consistency.
  Case hugeClaim{"claims more than the limit", entry("tiny", 8), "File too large"};
  hugeClaim.entry.declaredSize = 0xFFFFFFF0u;
  cases.push_back(hugeClaim);

  for (const Case& c : cases) {
    ZipBuilder builder;
    builder.Add("other.xml", "fine");
    // Add returns the entry it made; assigning c.entry over it carries the crc, flags and
    // declaredSize overrides the case set.
    builder.Add(c.entry.name, c.entry.data, c.entry.method) = c.entry;
    // out starts non-empty so the check below shows that each failure clears it.
    std::string out = "stale";
    EXPECT_EQ(ReadFrom(builder, L"a.xml", out), c.error) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    // A bad entry spoils only itself.
    EXPECT_EQ(ReadFrom(builder, L"other.xml", out), "") << c.what;
  }
  ZipBuilder builder;
  builder.Add("a.xml", "x");
  std::string out;
  // A missing name has its own message, distinct from that of a damaged entry.
  EXPECT_EQ(ReadFrom(builder, L"b.xml", out), "Could not find ziped file");
}

// Each case damages a good two-entry archive; Open must return null with the single message "Error
// opening zip file", whatever went wrong.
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
  // Dropping the first 7 bytes shifts everything behind the offsets the archive stores from its
  // start.
  cases.push_back({"bytes removed from the front", bytes.substr(7)});

  // patched overwrites value.size() bytes counted back from the end; the good archive has no
  // comment, so these offsets land in its 22-byte end record.
  auto patched = [&bytes](size_t offsetFromEnd, const std::string& value) {
    std::string b = bytes;
    b.replace(b.size() - offsetFromEnd, value.size(), value);
    return b;
  };
  // End record fields, counted back from the end (no comment): entries at -12, size at -10,
  // offset at -6, disk numbers at -18 and -16.
  cases.push_back({"ZIP64 entry count", patched(12, std::string("\xff\xff\xff\xff", 4))});
  cases.push_back({"directory offset past the end", patched(6, std::string("\xff\xff\xff\x7f", 4))});
  // Little-endian 0x00001000 is a 4096-byte directory, more than this small archive holds.
  cases.push_back({"directory size too large", patched(10, std::string("\x00\x10\x00\x00", 4))});
  cases.push_back({"second disk", patched(18, std::string("\x01\x00", 2))});
  cases.push_back({"more entries claimed than present", patched(12, std::string("\x03\x00\x03\x00", 4))});

  ZipBuilder overlapping;
  overlapping.Add("first.xml", std::string(300, 'a'));
  // Open refuses an archive in which two entries share data.
  overlapping.Add("second.xml", std::string(300, 'a')).shareDataOf = 0;
  cases.push_back({"two entries sharing data", overlapping.Build()});

  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(OpenBytes(c.second, error), nullptr) << c.first;
    EXPECT_EQ(error, "Error opening zip file") << c.first;
  }
  std::string error;
  // A null pointer with zero length is refused, while an archive with no entries opens (see
  // EmptyArchiveOpensWithNoEntries).
  EXPECT_EQ(ZipArchive::Open(nullptr, 0, error), nullptr);
}

// Made by Info-ZIP 3.0 with "zip -fz" (ZIP64 forced): "a.xml" deflated, holding
// "hello world hello world", and "b.png" stored, holding "x"; extended timestamp and Unix
// extra fields beside the ZIP64 ones, and an end record whose directory offset is saturated.
const char kInfoZipForcedZip64[] =
      "\x50\x4b\x03\x04\x2d\x00\x00\x00\x08\x00\x76\xa4\x8d\x5d\x3b\xce\xe2\xea\xff\xff\xff\xff\xff\xff"
      "\xff\xff\x05\x00\x30\x00\x61\x2e\x78\x6d\x6c\x55\x54\x09\x00\x03\x9f\x01\x1f\x6b\x9f\x01\x1f\x6b"
      "\x75\x78\x0b\x00\x01\x04\x00\x00\x00\x00\x04\x00\x00\x00\x00\x01\x00\x10\x00\x17\x00\x00\x00\x00"
      "\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\xcb\x48\xcd\xc9\xc9\x57\x28\xcf\x2f\xca\x49\x51\xc8"
      "\x40\xb0\x01\x50\x4b\x03\x04\x2d\x00\x00\x00\x00\x00\x76\xa4\x8d\x5d\x83\x16\xdc\x8c\xff\xff\xff"
      "\xff\xff\xff\xff\xff\x05\x00\x30\x00\x62\x2e\x70\x6e\x67\x55\x54\x09\x00\x03\x9f\x01\x1f\x6b\x9f"
      "\x01\x1f\x6b\x75\x78\x0b\x00\x01\x04\x00\x00\x00\x00\x04\x00\x00\x00\x00\x01\x00\x10\x00\x01\x00"
      "\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x78\x50\x4b\x01\x02\x1e\x03\x2d\x00\x00"
      "\x00\x08\x00\x76\xa4\x8d\x5d\x3b\xce\xe2\xea\x10\x00\x00\x00\xff\xff\xff\xff\x05\x00\x24\x00\x00"
      "\x00\x00\x00\x01\x00\x00\x00\xa4\x81\x00\x00\x00\x00\x61\x2e\x78\x6d\x6c\x55\x54\x05\x00\x03\x9f"
      "\x01\x1f\x6b\x75\x78\x0b\x00\x01\x04\x00\x00\x00\x00\x04\x00\x00\x00\x00\x01\x00\x08\x00\x17\x00"
      "\x00\x00\x00\x00\x00\x00\x50\x4b\x01\x02\x1e\x03\x2d\x00\x00\x00\x00\x00\x76\xa4\x8d\x5d\x83\x16"
      "\xdc\x8c\x01\x00\x00\x00\xff\xff\xff\xff\x05\x00\x24\x00\x00\x00\x00\x00\x00\x00\x00\x00\xa4\x81"
      "\x63\x00\x00\x00\x62\x2e\x70\x6e\x67\x55\x54\x05\x00\x03\x9f\x01\x1f\x6b\x75\x78\x0b\x00\x01\x04"
      "\x00\x00\x00\x00\x04\x00\x00\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00\x00\x00\x00\x00\x50\x4b\x06"
      "\x06\x2c\x00\x00\x00\x00\x00\x00\x00\x1e\x03\x2d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00"
      "\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\xae\x00\x00\x00\x00\x00\x00\x00\xb7\x00\x00"
      "\x00\x00\x00\x00\x00\x50\x4b\x06\x07\x00\x00\x00\x00\x65\x01\x00\x00\x00\x00\x00\x00\x01\x00\x00"
      "\x00\x50\x4b\x05\x06\x00\x00\x00\x00\x02\x00\x02\x00\xae\x00\x00\x00\xff\xff\xff\xff\x00\x00";

TEST(ZipArchive, ReadsZip64EndRecordsAndExtraFields) {
  {
    std::string error, out;
    // sizeof counts the terminating null that the string literal adds, hence the - 1.
    auto archive = OpenBytes(std::string(kInfoZipForcedZip64, sizeof kInfoZipForcedZip64 - 1), error);
    ASSERT_TRUE(archive) << error;
    ASSERT_TRUE(archive->Read(L"A.XML", out, error, kit::kMaxDocumentBytes)) << error;
    EXPECT_EQ(out, "hello world hello world");
    ASSERT_TRUE(archive->Read(L"b.png", out, error, kit::kMaxDocumentBytes)) << error;
    EXPECT_EQ(out, "x");
  }
  ZipBuilder builder;
  builder.SetZip64(true);
  builder.Add("install.xml", std::string(300, 'a'));
  builder.Add("logo.png", std::string(200, 'b'), 0);
  // flags = 1 marks encryption and method 12 is neither stored nor deflate; the ZIP64 form does
  // not lift either refusal.
  builder.Add("secret.xml", "s", 0).flags = 1;
  builder.Add("odd.xml", "o", 12);
  const std::string bytes = builder.Build();
  std::string error, out;
  auto archive = OpenBytes(bytes, error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), 4u);
  ASSERT_TRUE(archive->Read(L"install.xml", out, error, kit::kMaxDocumentBytes)) << error;
  EXPECT_EQ(out, std::string(300, 'a'));
  ASSERT_TRUE(archive->Read(L"logo.png", out, error, kit::kMaxDocumentBytes)) << error;
  EXPECT_EQ(out, std::string(200, 'b'));
  // Encryption and other methods stay unsupported.
  for (const wchar_t* name : {L"secret.xml", L"odd.xml"}) {
    EXPECT_FALSE(archive->Read(name, out, error, kit::kMaxDocumentBytes));
    EXPECT_EQ(error, "Could not unzip file");
  }

  // The ZIP64 values are held to the archive's real size like the classic ones. The locator
  // lies 20 bytes before the 22-byte end record; the ZIP64 end record 56 bytes before it.
  const size_t locator = bytes.size() - 22 - 20;
  const size_t record = locator - 56;
  const size_t firstCentral = bytes.find("PK\x01\x02");
  // 46 bytes is the fixed part of a central directory header, so the first extra field begins
  // right after the name; the cases below expect the ZIP64 field to be first.
  const size_t firstExtra = firstCentral + 46 + std::string("install.xml").size();
  auto patched = [&bytes](size_t at, const std::string& value) {
    std::string b = bytes;
    b.replace(at, value.size(), value);
    return b;
  };
  // huge is 2^32 as a little-endian 64-bit value, one past what 32 bits hold.
  const std::string huge("\x00\x00\x00\x00\x01\x00\x00\x00", 8);
  // Offsets from locator and record follow the fixed layouts of the locator and the ZIP64 end
  // record; those from firstExtra hit the field's id, its data size, and the values after them.
  const std::pair<const char*, std::string> cases[] = {
      {"split over two disks", patched(locator + 16, std::string("\x02\x00\x00\x00", 4))},
      {"ZIP64 end record past the locator", patched(locator + 8, huge)},
      {"ZIP64 end record misplaced", patched(locator + 8, std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8))},
      {"directory size past the records", patched(record + 40, huge)},
      {"directory offset past the records", patched(record + 48, huge)},
      {"entry count beyond the directory", patched(record + 24, huge + huge)},
      {"directory on another disk", patched(record + 20, std::string("\x01", 1))},
      {"no ZIP64 extra field", patched(firstExtra, std::string("\x99\x99", 2))},
      {"ZIP64 extra field too short", patched(firstExtra + 2, std::string("\x08", 1))},
      {"local header offset past the directory", patched(firstExtra + 12, huge)},
      {"uncompressed size beyond 4 GiB", patched(firstExtra + 4, huge)},
  };
  for (const auto& c : cases) {
    std::string why;
    auto broken = OpenBytes(c.second, why);
    // This case alone is structurally valid, since ZIP64 allows 2^32 as an uncompressed size, so
    // Open succeeds and only Read refuses.
    if (std::string(c.first) == "uncompressed size beyond 4 GiB") {
      // The structure holds; reading it is refused before anything is inflated.
      ASSERT_TRUE(broken) << c.first;
      // size_t{64} << 20 is a 64 MiB limit, far below the 2^32 bytes claimed.
      EXPECT_FALSE(broken->Read(L"install.xml", out, why, size_t{64} << 20));
      EXPECT_EQ(why, "File too large");
      continue;
    }
    // Every other case must fail at Open, before any Read.
    EXPECT_EQ(broken, nullptr) << c.first;
  }
}

TEST(ZipArchive, EmptyArchiveOpensWithNoEntries) {
  std::string bytes = ZipBuilder().Build();
  std::string error, out;
  auto archive = OpenBytes(bytes, error);
  ASSERT_TRUE(archive) << error;
  EXPECT_TRUE(archive->Entries().empty());
  // With no entries, any lookup reports the missing-file message.
  EXPECT_FALSE(archive->Read(L"install.xml", out, error, kit::kMaxDocumentBytes));
  EXPECT_EQ(error, "Could not find ziped file");
}

}  // namespace
