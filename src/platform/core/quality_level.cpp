#include "platform/core/quality_level.hpp"

#include <algorithm>

namespace wm {
namespace {
int g_level = QualityLevel::kCount - 1;
constexpr QualitySettings kLevels[QualityLevel::kCount] = {
    // Low: half the pixels each way, no normal maps, no shadow pass, short sight in thick fog.
    {28, 1.8f, 9, 2, 0.5f, 0, 0, 256, 1, false, false, false, false, false},
    {42, 1.3f, 11, 4, 0.7f, 512, 24, 512, 1, false, true, false, true, false},  // Medium
    {60, 1.0f, 13, 8, 1.0f, 1024, 64, 2048, 4, true, true, true, true, true},  // High
};
}  // namespace

void QualityLevel::Set(int level) { g_level = level; }
int QualityLevel::Get() { return g_level; }
QualitySettings QualityLevel::Current() { return kLevels[std::clamp(g_level, 0, kCount - 1)]; }

}  // namespace wm
