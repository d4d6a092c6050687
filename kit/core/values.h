#pragma once
// The value syntaxes every layout attribute shares.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry.h"

namespace kit {

// Decimal digits with optional leading blanks and sign; stops at the first other character;
// no digits reads 0.
int ParseInt(std::wstring_view text);

// An integer as a size, margin or offset: cut to +-kMaxCoordinate.
int ParseCoordinate(std::wstring_view text);

// Decimal numbers ("0.5", "-1", ".25"), each after exactly one separator character; missing or
// unreadable numbers read 0. Independent of the C locale.
void ParseDecimals(std::wstring_view text, double* numbers, int count);

// Control booleans: true only for exactly "true".
bool ParseControlBool(std::wstring_view text);
// Resource-element booleans: "true" in any letter case.
bool ParseBoolIgnoreCase(std::wstring_view text);

// Optional "#", then hex with an optional "0x" prefix: 0xAARRGGBB. allowLeadingBlanks for
// background colours.
uint32_t ParseColor(std::wstring_view text, bool allowLeadingBlanks = false);

// l,t,r,b and cx,cy: each number after exactly one separator character; missing numbers read 0.
// They are geometry: each number is cut to +-kMaxCoordinate.
Rect ParseRect(std::wstring_view text);
Size ParseSize(std::wstring_view text);

// name="value" pairs separated by exactly one blank (the form of default attribute lists).
// Reading stops at the first place that does not fit.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text);
// The same, also telling where reading stopped (text.size() when it read to the end).
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text, size_t& stoppedAt);

// Strict readings of the syntaxes above, for tools that tell a skin's author where the kit would
// read something other than what was written (a missing number read as 0, trailing text
// dropped). Each returns an empty string when text is exactly what the syntax expects, else why.
// Numbers: count integers (or decimals), separated by commas, blanks allowed before each.
std::string CheckNumbers(std::wstring_view text, int count);
std::string CheckDecimals(std::wstring_view text, int count);
// A colour: optional "#", optional "0x", then six (RRGGBB) or eight (AARRGGBB) hex digits. The
// kit reads any count, but a digit too few or too many shifts every channel.
std::string CheckColor(std::wstring_view text);
// A control boolean: "true" or "false".
std::string CheckControlBool(std::wstring_view text);

// ASCII-only case-insensitive comparison of names.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);

}  // namespace kit
