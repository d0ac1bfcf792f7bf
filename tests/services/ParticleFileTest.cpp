/*
 * Checks the binary particle format and the text description that compiles to it. A binary file is
 * a fixed block of 128 bytes followed by tagged records that may repeat. One fully filled
 * definition serves as the reference: it is written, read back, cut short, damaged and turned into
 * text, and the result is compared with it. Other tests put bytes together by hand, so that the
 * reader is checked without relying on the writer, and two run the command-line tool itself.
 */
#include "services/ParticleFile.h"
#include "tools/psic/ParticleText.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

#include <bit>
#include <cstdlib>

using namespace Sexy;

namespace {

// Fills the fields of the block and adds a record of each kind the writer knows. The offset test
// and the text test repeat these numbers, so a change here has to be made there too.
ParticleDefinition FullDefinition()
{
    ParticleDefinition def;
    ParticleParams& p = def.params;
    p.emissionRate = 40;
    p.lifetime = -1.0f;
    p.lifeMin = 0.6f;
    p.lifeMax = 1.0f;
    p.direction = 0.25f;
    p.spread = 6.2831855f;
    p.relative = 1;
    p.speedMin = 1.0f;
    p.speedMax = 3.0f;
    p.gravityMin = 5.0f;
    p.gravityMax = 10.0f;
    p.radialMin = -1.0f;
    p.radialMax = 2.0f;
    p.tangentialMin = -3.0f;
    p.tangentialMax = 4.0f;
    p.sizeStart = 0.6f;
    p.sizeEnd = 0.1f;
    p.sizeVariation = 0.5f;
    p.spinStart = 1.0f;
    p.spinEnd = 2.0f;
    p.spinVariation = 0.25f;
    for (int i = 0; i < 4; ++i) {
        p.colorStart[i] = 0.1f * static_cast<float>(i + 1);
        p.colorEnd[i] = 0.2f * static_cast<float>(i + 1);
    }
    p.colorVariation = 0.3f;
    p.alphaVariation = 0.7f;
    def.additive = 1;
    def.position = {12.5f, -3.0f};
    def.imageNames = {"media/images/particle_z"};
    def.clipPolygon = {{0, 0}, {100, 0}, {50, 80}};
    def.pathPoints = {{1, 2}, {3, 4}};
    def.pathMode = 2;
    return def;
}

// Puts four bytes together with the lowest first. Each goes through uint8_t because a plain char
// may be signed: the byte FF would otherwise widen to FFFFFFFF and overwrite the higher bytes. The
// caller makes sure that four bytes exist at the offset.
int32_t IntAt(const std::string& bytes, std::size_t offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

float FloatAt(const std::string& bytes, std::size_t offset) { return std::bit_cast<float>(IntAt(bytes, offset)); }

// The reverse of IntAt: 260 becomes 04 01 00 00. Shifting an unsigned copy keeps negative numbers
// well defined, so -1 gives four bytes of FF.
std::string Int32Bytes(int32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

TEST(ParticleFile, BlockFieldsLieAtTheirOffsets)
{
    const std::string bytes = WriteParticleDefinition(FullDefinition());
    // The checks below index straight into the bytes, so a shorter result has to end the test
    // here.
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(IntAt(bytes, 4), 40);
    EXPECT_EQ(FloatAt(bytes, 8), -1.0f);
    EXPECT_EQ(FloatAt(bytes, 12), 0.6f);
    EXPECT_EQ(FloatAt(bytes, 16), 1.0f);
    EXPECT_EQ(FloatAt(bytes, 20), 0.25f);
    // The flag takes one byte, and three zero bytes of padding bring the next float to offset 32.
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(bytes.substr(29, 3), std::string(3, '\0'));
    EXPECT_EQ(FloatAt(bytes, 32), 1.0f);
    EXPECT_EQ(FloatAt(bytes, 44), 10.0f);
    EXPECT_EQ(FloatAt(bytes, 60), 4.0f);
    EXPECT_EQ(FloatAt(bytes, 64), 0.6f);
    EXPECT_EQ(FloatAt(bytes, 72), 0.5f);
    EXPECT_EQ(FloatAt(bytes, 84), 0.25f);
    EXPECT_EQ(FloatAt(bytes, 88), 0.1f);
    // 100 is the fourth float of the start colour, which begins at 88; the end colour follows at
    // 104.
    EXPECT_EQ(FloatAt(bytes, 100), 0.4f);
    EXPECT_EQ(FloatAt(bytes, 104), 0.2f);
    EXPECT_EQ(FloatAt(bytes, 116), 0.8f);
    EXPECT_EQ(FloatAt(bytes, 120), 0.3f);
    EXPECT_EQ(FloatAt(bytes, 124), 0.7f);
    // The first record follows the block.
    EXPECT_EQ(bytes[128], PARTICLE_RECORD_ADDITIVE);
    EXPECT_EQ(bytes[129], 1);
}

TEST(ParticleFile, WrittenFileReadsBackUnchanged)
{
    const ParticleDefinition def = FullDefinition();
    EXPECT_EQ(ReadParticleDefinition(WriteParticleDefinition(def)), def);
    const ParticleDefinition bare;
    // A definition without optional parts writes no records, only the block.
    EXPECT_EQ(WriteParticleDefinition(bare).size(), 128u);
    EXPECT_EQ(ReadParticleDefinition(WriteParticleDefinition(bare)), bare);
}

TEST(ParticleFile, ImageSlotOfTheFileIsIgnored)
{
    std::string bytes = WriteParticleDefinition(FullDefinition());
    // The first four bytes hold nothing the reader uses, so any content there must give the same
    // definition.
    bytes.replace(0, 4, "\xde\xad\xbe\xef");
    EXPECT_EQ(ReadParticleDefinition(bytes), FullDefinition());
}

TEST(ParticleFile, RecordsRepeatAddOrReplace)
{
    std::string bytes(128, '\0');
    // The lengths are passed because the text holds zero bytes, at which a plain literal would
    // end.
    bytes += std::string("\x00\x01", 2) + std::string("\x00\x00", 2); // additive 1, then 0
    bytes += "\x03" + Int32Bytes(1) + Int32Bytes(5) + Int32Bytes(6);
    bytes += "\x03" + Int32Bytes(1) + Int32Bytes(7) + Int32Bytes(8);
    // Names "a", an empty one and "b". The empty one adds no entry to the list.
    bytes += "\x02" + Int32Bytes(1) + "a" + "\x02" + Int32Bytes(0) + "\x02" + Int32Bytes(1) + "b";
    bytes += "\x09\xff"; // unknown tags are skipped one byte at a time
    // A path mode record carries two ints, and the mode is the second: 0 then 4 gives 4. The later
    // record replaces the earlier one, while points and names are added to those already read.
    bytes += "\x05" + Int32Bytes(99) + Int32Bytes(3) + "\x05" + Int32Bytes(0) + Int32Bytes(4);
    const ParticleDefinition def = ReadParticleDefinition(bytes);
    EXPECT_EQ(def.additive, 0);
    EXPECT_EQ(def.clipPolygon, (std::vector<ParticlePoint>{{5, 6}, {7, 8}}));
    EXPECT_EQ(def.imageNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(def.pathMode, 4);
}

TEST(ParticleFile, FileCutShortAtEveryOffsetKeepsWhatWasWhole)
{
    const ParticleDefinition full = FullDefinition();
    const std::string bytes = WriteParticleDefinition(full);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const ParticleDefinition def = ReadParticleDefinition(std::string_view(bytes).substr(0, cut));
        // A block field is there only when all its bytes are.
        EXPECT_EQ(def.params.emissionRate, cut >= 8 ? full.params.emissionRate : 0) << cut;
        EXPECT_EQ(def.params.alphaVariation, cut >= 128 ? full.params.alphaVariation : 0.0f) << cut;
        EXPECT_EQ(def.params.relative, cut >= 29 ? 1 : 0) << cut;
        // Records: the writer's order is additive, position, image, clip, path, path mode.
        const std::size_t positionEnd = 128 + 2 + 9;
        const std::size_t imageEnd = positionEnd + 5 + full.imageNames[0].size();
        const std::size_t clipStart = imageEnd + 5;
        EXPECT_EQ(def.additive.has_value(), cut >= 130) << cut;
        EXPECT_EQ(def.position.has_value(), cut >= positionEnd) << cut;
        EXPECT_EQ(def.imageNames.size(), cut >= imageEnd ? 1u : 0u) << cut;
        // A point is two ints of 4 bytes. 20 bytes after clipStart hold two whole points; the half
        // one is dropped.
        const std::size_t wholePoints = cut > clipStart ? std::min<std::size_t>((cut - clipStart) / 8, 3) : 0;
        EXPECT_EQ(def.clipPolygon.size(), wholePoints) << cut;
        for (std::size_t i = 0; i < def.clipPolygon.size(); ++i)
            EXPECT_EQ(def.clipPolygon[i], full.clipPolygon[i]);
        // The path mode is the last record, so it is there only when nothing was cut off.
        EXPECT_EQ(def.pathMode.has_value(), cut == bytes.size()) << cut;
    }
}

TEST(ParticleFile, CountsAreBoundByTheBytesLeft)
{
    const std::string block(128, '\0');
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int. The counts go far past the one point that follows, so the reader must neither trust
    // them for its loop nor reserve memory by them.
    for (int32_t n : {-1, -2147483647 - 1, 2147483647, 1000000}) {
        const std::string points = Int32Bytes(n) + Int32Bytes(1) + Int32Bytes(2);
        const ParticleDefinition clip = ReadParticleDefinition(block + "\x03" + points);
        EXPECT_EQ(clip.clipPolygon.size(), n > 0 ? 1u : 0u) << n;
        const ParticleDefinition path = ReadParticleDefinition(block + "\x04" + points);
        EXPECT_EQ(path.pathPoints.size(), n > 0 ? 1u : 0u) << n;
        // Unlike a list of points, a name is kept only whole: with four bytes left, none of these
        // lengths gives a name.
        const ParticleDefinition image = ReadParticleDefinition(block + "\x02" + Int32Bytes(n) + "name");
        EXPECT_TRUE(image.imageNames.empty()) << n;
    }
}

TEST(ParticleFile, ImageNameLongerThan259BytesIsIgnored)
{
    const std::string block(128, '\0');
    const std::string longest(259, 'n');
    const std::string tooLong(260, 'n');
    EXPECT_EQ(ReadParticleDefinition(block + "\x02" + Int32Bytes(259) + longest).imageNames,
              std::vector<std::string>{longest});
    // The records after an over-long name are still read.
    const ParticleDefinition def =
        ReadParticleDefinition(block + "\x02" + Int32Bytes(260) + tooLong + std::string("\x00\x01", 2));
    EXPECT_TRUE(def.imageNames.empty());
    EXPECT_EQ(def.additive, 1);
    ParticleDefinition writing;
    writing.imageNames = {tooLong};
    // The writer refuses the name, since the reader would drop it without a word.
    EXPECT_THROW(WriteParticleDefinition(writing), std::invalid_argument);
}

TEST(ParticleText, DescriptionCompilesToTheDefinition)
{
    const ParticleDefinition def = psic::ParseParticleText(
        "# comment\n"
        "rate 40\nlifetime -1\nlife 0.6 1\ndirection 0.25\nspread 360deg\nrelative 1\n"
        "speed 1 3\ngravity 5 10\nradial -1 2\ntangential -3 4\nsize 0.6 0.1 0.5\nspin 1 2 0.25\n"
        "color_start 0.1 0.2 0.3 0.4   # trailing comment\n"
        "color_end 0.2 0.4 0.6 0.8\ncolor_variation 0.3\nalpha_variation 0.7\n\n"
        "additive 1\nposition 12.5 -3\nimage media/images/particle_z\nclip 0 0 100 0\nclip 50 80\n"
        "path 1 2 3 4\npath_mode 2\n");
    ParticleDefinition expected = FullDefinition();
    // 360deg is a full turn, worked out in double and then narrowed to float.
    expected.params.spread = static_cast<float>(360.0 * 3.141592653589793 / 180.0);
    for (int i = 0; i < 4; ++i) {
        // The literals are the decimals of the description, so the comparison does not depend on
        // how 0.1f * 3 rounds.
        expected.params.colorStart[i] = std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}[i];
        expected.params.colorEnd[i] = std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f}[i];
    }
    EXPECT_EQ(def, expected);
}

TEST(ParticleText, DumpReadsBackExactly)
{
    const ParticleDefinition def = FullDefinition();
    // This holds only if the dump prints each float with enough digits to get the same bits back.
    EXPECT_EQ(psic::ParseParticleText(psic::FormatParticleText(def)), def);
}

TEST(ParticleText, BadLinesAreRejectedWithTheirNumber)
{
    // Lines count from 1, comments and blank lines aside. 1e308 fits a double, but even after
    // conversion to radians it is far beyond the largest float, about 3.4e38, so it is refused
    // like an infinity.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"rate 1\nfoo 2\n", "line 2: unknown key 'foo'"},
        {"life 1\n", "line 1: 'life' takes 2 value(s), got 1"},
        {"rate 1.5\n", "line 1: '1.5' is not a whole number"},
        {"speed 1 x\n", "line 1: 'x' is not a number"},
        {"clip 1 2 3\n", "line 1: 'clip' takes pairs of whole numbers x y"},
        {"image " + std::string(260, 'n') + "\n", "line 1: an image name holds at most 259 bytes"},
        {"rate 1\nlife nan 1\n", "line 2: 'nan' is not a finite number"},
        {"speed 0 inf\n", "line 1: 'inf' is not a finite number"},
        {"position -infinity 0\n", "line 1: '-infinity' is not a finite number"},
        {"direction 1e308deg\n", "line 1: '1e308deg' is not a finite number"},
    };
    for (const auto& [text, message] : cases) {
        try {
            psic::ParseParticleText(text);
            // Reached only when the parser returned without throwing.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const psic::ParticleTextError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(ParticleFile, NumbersThatAreNotFiniteMakeTheFileDamaged)
{
    std::string problem;
    EXPECT_TRUE(HasOnlyFiniteValues(FullDefinition(), problem)) << problem;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Four copies with one bad number each: a plain field, the last element of an array, the last
    // field of the block and an optional record.
    std::vector<ParticleDefinition> damaged(4, FullDefinition());
    damaged[0].params.lifeMax = nan;
    damaged[1].params.colorEnd[3] = -inf;
    damaged[2].params.alphaVariation = inf;
    damaged[3].position = std::pair{1.0f, nan};
    for (const ParticleDefinition& def : damaged) {
        // Writing and reading let these numbers through; the separate check finds them. The
        // definitions are not compared, because NaN is not equal to itself.
        const ParticleDefinition read = ReadParticleDefinition(WriteParticleDefinition(def));
        EXPECT_FALSE(HasOnlyFiniteValues(read, problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_THROW(psic::FormatParticleText(read), psic::ParticleTextError);
    }
}

TEST(ParticleText, DumpRefusesImageNamesThatWouldNotReadBack)
{
    // In the text, blanks separate values, # begins a comment and a line break ends the entry, so
    // these names would come back changed or split.
    for (const char* name : {"two words", "hash#tag", "line\nbreak", "tab\tbed", "bell\x07"}) {
        ParticleDefinition def = FullDefinition();
        def.imageNames = {name};
        EXPECT_THROW(psic::FormatParticleText(def), psic::ParticleTextError) << name;
    }
    ParticleDefinition plain = FullDefinition();
    // Bytes above 127, here a letter in UTF-8, are not control characters and must pass.
    plain.imageNames = {"media/images/\xC3\xA9toile_1"};
    EXPECT_EQ(psic::ParseParticleText(psic::FormatParticleText(plain)), plain);
}

TEST(ParticleText, DumpOfADamagedFileFailsAndSaysWhy)
{
    TempFolder folder;
    ParticleDefinition named = FullDefinition();
    // Dumped as it stands, this name would read back as an image line followed by a second rate
    // line.
    named.imageNames = {"a name\nrate 9999"};
    ParticleDefinition endless = FullDefinition();
    endless.params.speedMax = std::numeric_limits<float>::infinity();
    std::filesystem::create_directories(folder.File("folder.psi"));
    const std::string inputs[] = {folder.Write("named.psi", WriteParticleDefinition(named)),
                                  folder.Write("endless.psi", WriteParticleDefinition(endless)),
                                  folder.File("folder.psi"), "/dev/zero"};
    for (const std::string& input : inputs) {
        const std::string errors = folder.File("errors.txt");
        const std::string command =
            std::string(PSIC_PATH) + " --dump " + input + " >" + folder.File("out.txt") + " 2>" + errors;
        EXPECT_NE(std::system(command.c_str()), 0) << input;
        // Nothing may reach the output before the failure, or a half dump could be taken for a
        // whole one.
        EXPECT_EQ(TempFolder::Read(folder.File("out.txt")), "") << input;
        EXPECT_NE(TempFolder::Read(errors), "") << input;
    }
    EXPECT_NE(std::system((std::string(PSIC_PATH) + " " + folder.File("folder.psi") + " " + folder.File("x.psi") +
                           " 2>/dev/null")
                              .c_str()),
              0);
}

TEST(ParticleText, CompilerWritesTheExampleAndFailsCleanly)
{
    TempFolder folder;
    const std::string out = folder.File("example.psi");
    const std::string example = std::string(QUINDARAVETH_SOURCE_DIR) + "/tools/psic/example.txt";
    ASSERT_EQ(std::system((std::string(PSIC_PATH) + " " + example + " " + out).c_str()), 0);
    const ParticleDefinition def = ReadParticleDefinition(TempFolder::Read(out));
    // These three values come from example.txt and must change along with it.
    EXPECT_EQ(def.params.emissionRate, 150);
    EXPECT_EQ(def.params.lifetime, 0.3f);
    EXPECT_EQ(def.additive, 1);

    const std::string bad = folder.Write("bad.txt", "rate x\n");
    const std::string badOut = folder.File("bad.psi");
    EXPECT_NE(std::system((std::string(PSIC_PATH) + " " + bad + " " + badOut + " 2>/dev/null").c_str()), 0);
    // A failed compile leaves neither the output file nor its temporary neighbour behind.
    EXPECT_FALSE(std::filesystem::exists(badOut));
    EXPECT_FALSE(std::filesystem::exists(badOut + ".tmp"));
}

TEST(ParticleFile, AHandBuiltBlockReadsEveryFieldFromItsOffset)
{
    // Every four-byte slot holds a value of its own: the int 40 at 4, the float 1000 + offset
    // elsewhere, and the relative flag in the byte at 28 with garbage in its padding.
    std::string block;
    for (std::size_t offset = 0; offset < 128; offset += 4)
        block += Int32Bytes(std::bit_cast<int32_t>(1000.0f + static_cast<float>(offset)));
    // Set to a value other than zero because the reader must ignore this slot.
    block.replace(0, 4, Int32Bytes(77));
    block.replace(4, 4, Int32Bytes(40));
    // A reader that took all four bytes as one int would not get 1 here.
    block.replace(28, 4, std::string("\x01\xaa\xbb\xcc", 4));

    const ParticleDefinition def = ReadParticleDefinition(block);
    const ParticleParams& p = def.params;
    // The value stored at an offset, such as 1064 at 64, so a wrong number in a failure names the
    // slot it was read from.
    const auto at = [](int offset) { return 1000.0f + static_cast<float>(offset); };
    EXPECT_EQ(p.emissionRate, 40);
    EXPECT_EQ(p.lifetime, at(8));
    EXPECT_EQ(p.lifeMin, at(12));
    EXPECT_EQ(p.lifeMax, at(16));
    EXPECT_EQ(p.direction, at(20));
    EXPECT_EQ(p.spread, at(24));
    EXPECT_EQ(p.relative, 1);
    EXPECT_EQ(p.speedMin, at(32));
    EXPECT_EQ(p.speedMax, at(36));
    EXPECT_EQ(p.gravityMin, at(40));
    EXPECT_EQ(p.gravityMax, at(44));
    EXPECT_EQ(p.radialMin, at(48));
    EXPECT_EQ(p.radialMax, at(52));
    EXPECT_EQ(p.tangentialMin, at(56));
    EXPECT_EQ(p.tangentialMax, at(60));
    EXPECT_EQ(p.sizeStart, at(64));
    EXPECT_EQ(p.sizeEnd, at(68));
    EXPECT_EQ(p.sizeVariation, at(72));
    EXPECT_EQ(p.spinStart, at(76));
    EXPECT_EQ(p.spinEnd, at(80));
    EXPECT_EQ(p.spinVariation, at(84));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.colorStart[i], at(88 + 4 * i)) << i;
        EXPECT_EQ(p.colorEnd[i], at(104 + 4 * i)) << i;
    }
    EXPECT_EQ(p.colorVariation, at(120));
    EXPECT_EQ(p.alphaVariation, at(124));
    EXPECT_FALSE(def.additive.has_value());
    EXPECT_TRUE(def.clipPolygon.empty());
}

TEST(ParticleFile, APointRecordCutByTheEndOfTheFileEndsTheFile)
{
    const std::string block(128, '\0');
    // Three points announced, one and a half there; the half point's bytes would read as an
    // additive record (tag 0, value 1) and a position tag.
    const std::string leftover = std::string("\x00\x01\x01\x00", 4);
    for (const char tag : {'\x03', '\x04'}) {
        // Three points need 24 bytes, but only 12 follow the count: one point of 8 and half of the
        // next.
        const std::string file = block + tag + Int32Bytes(3) + Int32Bytes(5) + Int32Bytes(6) + leftover;
        const ParticleDefinition def = ReadParticleDefinition(file);
        const std::vector<ParticlePoint>& points = tag == '\x03' ? def.clipPolygon : def.pathPoints;
        EXPECT_EQ(points, (std::vector<ParticlePoint>{{5, 6}})) << int{tag};
        EXPECT_FALSE(def.additive.has_value()) << "the cut record's bytes are not read again as records";
        EXPECT_FALSE(def.position.has_value());
    }
}
