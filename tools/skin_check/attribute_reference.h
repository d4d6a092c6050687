#pragma once
// The skin reference (res/REFERENCE.md), written from the kit's own class descriptions: every
// element with its base class, every attribute with its value syntax from the description, and
// the default and what it does from the table beside it. A test compares the committed file
// with what this writes, so the reference cannot drift from the code.
#include <string>
#include <vector>

namespace skin_tools {

// The reference as Markdown.
std::string AttributeReference();

// "Class.attribute" for every attribute a class description lists that the table does not
// describe, and every row of the table no description lists; empty when the two agree.
std::vector<std::string> UndescribedAttributes();

}  // namespace skin_tools
