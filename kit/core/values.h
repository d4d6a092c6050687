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

// ASCII-only case-insensitive comparison of names.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);

}  // namespace kit
