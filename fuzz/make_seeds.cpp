// Writes the seed corpora of the fuzz targets into <folder>/seeds/<target>/ and empties the
// working corpora <folder>/corpus/<target>/, so every smoke run starts from the same inputs.
// Seeds are made here (and from the skin's layout files when present) instead of committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/reader/png_builder.h"
#include "fixtures/reader/zip_builder.h"

namespace fs = std::filesystem;

namespace {

// Seed for the XML reader, also packed as install.xml in the zip seed: a UTF-8 byte order mark and
// declaration, a non-ASCII attribute value, an Include, a commented-out element, entity references
// in an attribute, and a closing tag with a blank before its ">".
const char kLayout[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Window size=\"582,362\" caption=\"0,0,0,330\">\n"
    "  <Font id=\"0\" name=\"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91\" size=\"12\" default=\"true\"/>\n"
    "  <Include source=\"default.xml\" count=\"1\"/>\n"
    "  <!--<Button name=\"btn_min\"/>-->\n"
    "  <VerticalLayout bkcolor=\"0xFFFFFFFF\">\n"
    "    <Label text=\"&lt;Tessaly&gt; &amp; &quot;x&quot;\" pos=\"10,0,140,26\"/>\n"
    "    <Button normalimage=\"file='close.png' source='0,0,29,26'\"></Button >\n"
    "  </VerticalLayout>\n"
    "</Window>\n";

// Attribute list whose image values hold quoted pairs, one of them ending in a blank before its
// closing quote; it also goes into the zip seed as default.xml.
const char kAttributeList[] =
    "width=\"8\" showbutton1=\"true\" button1normalimage=\"file='scroll.png' source='0,0,8,8'\" "
    "thumbnormalimage=\"file='scroll.png' source='0,8,8,25' corner='5,5,5,5' \" "
    "bknormalimage=\"file='scroll1.png' source='0,0,8,33' corner='4,14,4,14'\"";

// A tree with every kind of placement and numbers at the ends of the integer range, and a
// second document included twice.
const char kPlacement[] =
    "<Window size=\"300,200\"><Default name=\"Button\" value=\"height=&quot;2147483647&quot;\"/>"
    "<VerticalLayout inset=\"2147483647,-2147483648,5,5\" childpadding=\"2147483647\">"
    "<HorizontalLayout childvalign=\"vcenter\" padding=\"-2147483648,0,2147483647,0\">"
    "<Label text=\"abc\" textpadding=\"2147483647,0,2147483647,0\"/><Button width=\"2147483647\"/>"
    "<Control float=\"0.5,1e9,-0.5,.25\" pos=\"-2147483648,0,2147483647,10\"/></HorizontalLayout>"
    "<TabLayout><Container minwidth=\"2147483647\" maxheight=\"-5\"/><Control/></TabLayout>"
    "<Slider min=\"2147483647\" max=\"-2147483648\" value=\"7\" bkimage=\"file='x.png' dest='-9,-9,2147483647,5'\"/>"
    "<Include source=\"default.xml\" count=\"2\"/></VerticalLayout></Window>"
    "\0<R><Control height=\"2147483647\"/><Container><Include source=\"install.xml\"/></Container></R>";

// Binary mode keeps NUL separators and PNG bytes as they are; text mode on Windows would turn each
// "\n" into "\r\n".
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Row-major packed pixels: the top byte rises with x (width 7, x 6 gives 6*255/7 = 218), bits
// 8..15 take y*40 (at most 160 for height 5), and 0xFF00FF fills the other bytes.
std::vector<uint32_t> Gradient(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back((static_cast<uint32_t>(x * 255 / width) << 24) | (static_cast<uint32_t>(y * 40) << 8) | 0xFF00FFu);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the folder; anything else prints the usage and returns 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const char* targets[] = {"zip_archive", "xml_document", "attribute_list", "image_string", "png_decoder",
                           "control_tree"};
  // Both trees are removed before being remade, so neither a seed from an earlier run nor an input
  // found by earlier fuzzing survives.
  for (const char* target : targets) {
    fs::remove_all(root / "corpus" / target);
    fs::remove_all(root / "seeds" / target);
    fs::create_directories(root / "corpus" / target);
    fs::create_directories(root / "seeds" / target);
  }
  const fs::path seeds = root / "seeds";

  Write(seeds / "xml_document" / "layout.xml", kLayout);
  Write(seeds / "xml_document" / "comment.xml", "<!-- a -> b --><a/>");
  Write(seeds / "xml_document" / "closing.xml", "<a x = \"1\"><b/>text</a  >");
  // The skin's layout files are copied as XML seeds only when that folder exists in the source
  // tree; otherwise only the built-in seeds are written.
  const fs::path layouts = fs::path(TESSALY_SOURCE_DIR) / "res";
  if (fs::is_directory(layouts)) {
    for (const auto& file : fs::directory_iterator(layouts)) {
      if (file.path().extension() == ".xml") fs::copy_file(file.path(), seeds / "xml_document" / file.path().filename());
    }
  }

  // The control tree target reads NUL-separated documents named like the package's files.
  std::string package;
  // The same names in the same order as the control tree target's list, which gives each document
  // its name by position; an absent file opens empty and appends nothing.
  for (const char* name : {"install.xml", "default.xml", "configpage.xml", "installingpage.xml", "finishpage.xml",
                           "uninstallpage.xml", "uninstallingpage.xml", "uninstallfinishpage.xml"}) {
    std::ifstream file(layouts / name, std::ios::binary);
    // A NUL goes in only once something has been appended, so the package never starts with one.
    if (!package.empty()) package += '\0';
    package.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  Write(seeds / "control_tree" / "package.bin", package);
  // sizeof minus one drops only the final terminator; building the string from the pointer alone
  // would stop at the embedded NUL, losing the second document, which the target names
  // default.xml.
  Write(seeds / "control_tree" / "placement.bin", std::string(kPlacement, sizeof kPlacement - 1));

  Write(seeds / "attribute_list" / "scrollbar.txt", kAttributeList);
  Write(seeds / "attribute_list" / "colour.txt", "#FF333333");
  Write(seeds / "attribute_list" / "rect.txt", "0,0,582,32");

  Write(seeds / "image_string" / "plain.txt", "welcome_background.png");
  Write(seeds / "image_string" / "pairs.txt",
        "file='arrow_down.png' source='0,0,15,15' dest='0,5,15,20' corner='5,5,5,5' mask='0xFFFF00FF' "
        "fade='128' xtiled='true' hsl='false' scale9='1,1,1,1' res='1' restype='PNG' color='#FF00FF00'");
  Write(seeds / "image_string" / "blanks.txt", "file = 'scroll.png'   source =\t'0,0,8,8'");

  const std::string rgba = kit_fixtures::EncodePng(7, 5, Gradient(7, 5));
  const std::string rgb = kit_fixtures::EncodePng(4, 3, Gradient(4, 3), false);
  Write(seeds / "png_decoder" / "rgba.png", rgba);
  Write(seeds / "png_decoder" / "rgb.png", rgb);
  // The RGB image with one zero byte after its end, so the decoder meets bytes past the image.
  Write(seeds / "png_decoder" / "rgb_masked.png", rgb + std::string(1, '\0'));

  kit_fixtures::ZipBuilder archive;
  archive.Add("install.xml", kLayout, 8);
  archive.Add("checkbox.png", rgba, 0);
  archive.Add("default.xml", kAttributeList, 8);
  Write(seeds / "zip_archive" / "skin.zip", archive.Build());
  // The same three entries built again with Zip64 records.
  archive.SetZip64(true);
  Write(seeds / "zip_archive" / "skin64.zip", archive.Build());
  // A separate one-entry archive carrying an archive comment after its end record.
  kit_fixtures::ZipBuilder commented;
  commented.Add("a.xml", "<a/>", 0);
  commented.SetComment("comment");
  Write(seeds / "zip_archive" / "comment.zip", commented.Build());
  return 0;
}
