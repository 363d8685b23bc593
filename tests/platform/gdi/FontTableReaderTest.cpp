#include "platform/gdi/FontTableReader.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FontTableReader, TagsAreBigEndianLetters)
{
    EXPECT_EQ(FontTableReader::tag("cmap"), 0x636D6170u);
    EXPECT_EQ(FontTableReader::tag("OS/2"), 0x4F532F32u);
}

} // namespace
} // namespace platform
