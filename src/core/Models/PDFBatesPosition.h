#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The page corner a Bates stamp is printed in. The display names are fixed
// texts, the same in every interface language.
enum class PDFBatesPosition { bottomRight, bottomLeft, topRight, topLeft };

inline constexpr std::array<PDFBatesPosition, 4> allPDFBatesPositions = {
    PDFBatesPosition::bottomRight, PDFBatesPosition::bottomLeft, PDFBatesPosition::topRight, PDFBatesPosition::topLeft};

std::string rawValue(PDFBatesPosition position);
// Exactly the four raw values, case-sensitive; none for any other text.
std::optional<PDFBatesPosition> batesPositionFromRawValue(std::string_view raw);
std::string displayNameEN(PDFBatesPosition position);
std::string displayNameTR(PDFBatesPosition position);

} // namespace tanu::core
