// The committed skin reference is what the code writes, and every attribute is described.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "attribute_reference.h"

namespace {

TEST(SkinReference, EveryAttributeIsDescribed) {
  EXPECT_EQ(skin_tools::UndescribedAttributes(), std::vector<std::string>{})
      << "describe them in tools/skin_check/attribute_reference.cpp";
}

TEST(SkinReference, TheCommittedFileIsWhatTheCodeWrites) {
  std::ifstream in(std::filesystem::path(TESSALY_SOURCE_DIR) / "res" / "REFERENCE.md", std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_EQ(committed.str(), skin_tools::AttributeReference())
      << "res/REFERENCE.md is out of date: skin_check --reference > res/REFERENCE.md";
}

}  // namespace
