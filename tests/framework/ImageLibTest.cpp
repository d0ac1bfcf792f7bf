/*
 * Writes small pictures to disk and loads them again to pin down what WritePNG and LoadImage
 * promise. Each test works in a folder of its own, which the fixture makes before the body and
 * deletes after it. The usual path is Sample(), WritePNG, LoadImage and then a bit-for-bit
 * comparison. Other tests plant damaged, foreign or oversized files and expect a null result, and
 * the last one loads from eight threads together.
 */
#include "framework/ImageLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>
#include <thread>
#include <vector>

namespace Sexy {
namespace {

namespace fs = std::filesystem;

const std::string kJpeg = std::string(QUINDARAVETH_SOURCE_DIR) + "/tests/framework/data/two_halves.jpg";

class ImageLibTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep parallel runs apart. As a process id can come round
        // again, a leftover folder of the same name is removed before the new one is made.
        folder = fs::path(testing::TempDir()) / ("imagelib_" + std::to_string(getpid()) + "_" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // Builds a 7 x 5 picture whose channels all stay within 0 to 255 and whose alpha varies. Pixel
    // (0, 0) has alpha 0, while (6, 4) gets (240 + 52) % 256 = 36, so a loader that drops or
    // flattens alpha is noticed.
    static MemoryImage Sample()
    {
        MemoryImage image(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                image.SetPixel(x, y, Color(x * 36, y * 60, (x + y) * 20, (x * 40 + y * 13) % 256));
        return image;
    }

    fs::path folder;
};

void ExpectSameBits(const MemoryImage& a, const MemoryImage& b)
{
    // The sizes are compared first because the loop indexes both buffers with a's dimensions. A
    // failed ASSERT leaves just this helper, so the calling test carries on.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        ASSERT_EQ(a.GetBits()[i], b.GetBits()[i]) << "pixel " << i;
}

TEST_F(ImageLibTest, PngRoundTripKeepsEveryPixelAndAlpha)
{
    const MemoryImage image = Sample();
    ASSERT_TRUE(ImageLib::WritePNG(image, Path("sample.png")));
    const auto loaded = ImageLib::LoadImage(Path("sample.png"));
    ASSERT_NE(loaded, nullptr);
    ExpectSameBits(image, *loaded);
    // A successful write must leave no temporary file beside the picture.
    EXPECT_FALSE(fs::exists(Path("sample.png.tmp")));
}

TEST_F(ImageLibTest, WritePngCreatesFoldersAndReplacesOldFiles)
{
    const std::string path = Path("shots/new/frame.png");
    MemoryImage first(3, 3);
    first.Clear(Color(255, 0, 0));
    ASSERT_TRUE(ImageLib::WritePNG(first, path));
    // The second picture differs in size as well as content (7 x 5 after 3 x 3), so remains of the
    // first file can't pass for it.
    const MemoryImage second = Sample();
    ASSERT_TRUE(ImageLib::WritePNG(second, path));
    const auto loaded = ImageLib::LoadImage(path);
    ASSERT_NE(loaded, nullptr);
    ExpectSameBits(second, *loaded);
    // With a width of 0 there are no pixels to encode, and the write has to report failure.
    EXPECT_FALSE(ImageLib::WritePNG(MemoryImage(0, 4), Path("empty.png")));
}

TEST_F(ImageLibTest, TriesThePathThenEachExtension)
{
    const MemoryImage image = Sample();
    ASSERT_TRUE(ImageLib::WritePNG(image, Path("sprite.png")));
    // This PNG has no extension at all, so the loader must accept the exact path and tell the
    // format from the content.
    ASSERT_TRUE(ImageLib::WritePNG(image, Path("bare")));
    fs::copy_file(kJpeg, Path("photo.jpg"));
    fs::copy_file(kJpeg, Path("scan.jpeg"));
    for (const char* name : {"sprite", "sprite.png", "bare", "photo", "scan"}) {
        const auto loaded = ImageLib::LoadImage(Path(name));
        ASSERT_NE(loaded, nullptr) << name;
    }
    ExpectSameBits(image, *ImageLib::LoadImage(Path("sprite")));
    EXPECT_EQ(ImageLib::LoadImage(Path("photo"))->GetWidth(), 16);
    // Found through the case-blind path lookup.
    EXPECT_NE(ImageLib::LoadImage(Path("SPRITE")), nullptr);
}

TEST_F(ImageLibTest, JpegDecodesOpaque)
{
    const auto image = ImageLib::LoadImage(kJpeg);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_EQ(image->GetHeight(), 8);
    // The samples lie far from the border between the halves, and the limits of 230 and 30 leave
    // room for JPEG's lossy colours.
    const Color left = image->GetPixel(1, 4);
    const Color right = image->GetPixel(14, 4);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(right.a, 255);
    EXPECT_GT(left.r, 230);
    EXPECT_LT(left.b, 30);
    EXPECT_GT(right.b, 230);
    EXPECT_LT(right.r, 30);
}

TEST_F(ImageLibTest, MissingAndBrokenFilesGiveNothing)
{
    EXPECT_EQ(ImageLib::LoadImage(Path("nothing")), nullptr);
    EXPECT_EQ(ImageLib::LoadImage(Path("nothing.png")), nullptr);
    EXPECT_EQ(ImageLib::LoadImage(""), nullptr);

    std::ofstream(Path("garbage.png")) << "this is not a picture";
    EXPECT_EQ(ImageLib::LoadImage(Path("garbage.png")), nullptr);
    EXPECT_EQ(ImageLib::LoadImage(Path("garbage")), nullptr);

    ASSERT_TRUE(ImageLib::WritePNG(Sample(), Path("whole.png")));
    std::ifstream in(Path("whole.png"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream is destroyed at the end of the statement, which flushes the file before
    // LoadImage opens it. The start of the PNG is intact, so this checks that a partial picture is
    // not returned.
    std::ofstream(Path("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(ImageLib::LoadImage(Path("cut.png")), nullptr);

    std::ofstream(Path("empty.png"), std::ios::binary).flush();
    EXPECT_EQ(ImageLib::LoadImage(Path("empty.png")), nullptr);
    // A folder can match the name plus extension too, and must count as no picture.
    fs::create_directories(Path("folder.png"));
    EXPECT_EQ(ImageLib::LoadImage(Path("folder")), nullptr);
}

TEST_F(ImageLibTest, OnlyPngAndJpegWithinThePixelBoundAreDecoded)
{
    // A whole BMP of 2 x 1 pixels: SDL would decode it, but the game ships none.
    const std::string bmp("BM\x3E\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0"
                          "\x08\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xFF\0\0\0\xFF\0\0\0",
                          62);
    std::ofstream(Path("picture.png"), std::ios::binary) << bmp;
    EXPECT_EQ(ImageLib::LoadImage(Path("picture.png")), nullptr);
    // A BMP header claiming 2^31 x 2^31 pixels: the kind of file that made SDL ask for petabytes.
    std::string huge = bmp;
    // Offsets 21 and 25 are the top bytes of the little-endian width and height, so the width goes
    // from 2 to 0x7F000002.
    huge[21] = huge[25] = '\x7F';
    std::ofstream(Path("huge.bmp"), std::ios::binary) << huge;
    EXPECT_EQ(ImageLib::LoadImage(Path("huge.bmp")), nullptr);

    // A PNG whose header states more pixels than any picture of the game.
    ASSERT_TRUE(ImageLib::WritePNG(Sample(), Path("whole.png")));
    std::ifstream in(Path("whole.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // After the 8-byte signature and a 4-byte length comes the chunk type at 12, followed by the
    // big-endian width at 16 and height at 20. The replacements below rely on these offsets.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    for (const auto& [width, height] :
         {std::pair{"\x00\x01\x00\x00", "\x00\x01\x00\x00"}, std::pair{"\x7F\xFF\xFF\xFF", "\x00\x00\x00\x01"}}) {
        // The first pair claims 65536 x 65536 = 2^32 pixels, a product that wraps to 0 in 32 bits.
        // The second has an extreme width with a height of 1. The explicit length of 4 is needed
        // because the strings contain zero bytes.
        std::string claimed = png;
        claimed.replace(16, 4, width, 4);
        claimed.replace(20, 4, height, 4);
        std::ofstream(Path("claimed.png"), std::ios::binary) << claimed;
        EXPECT_EQ(ImageLib::LoadImage(Path("claimed.png")), nullptr);
    }
    EXPECT_NE(ImageLib::LoadImage(Path("whole.png")), nullptr);
    EXPECT_NE(ImageLib::LoadImage(kJpeg), nullptr);
}

TEST_F(ImageLibTest, LoadsFromSeveralThreadsAtOnce)
{
    const MemoryImage image = Sample();
    ASSERT_TRUE(ImageLib::WritePNG(image, Path("shared.png")));
    std::vector<std::thread> threads;
    // One int per thread, sized up front, lets the workers count without a lock. The totals are
    // read after the joins.
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const auto png = ImageLib::LoadImage(Path("shared"));
                const auto jpg = ImageLib::LoadImage(kJpeg);
                ok[t] += png != nullptr && jpg != nullptr && png->GetBits()[3] == image.GetBits()[3];
            }
        });
    for (auto& t : threads)
        t.join();
    for (const int n : ok)
        EXPECT_EQ(n, 20);
}

} // namespace
} // namespace Sexy
