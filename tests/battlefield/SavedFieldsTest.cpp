/*
 * Pins down which fields go into a saved line, in what order and in what form. WordWriter is
 * handed to the visiting functions, which call it once per saved value; the overload chosen by the
 * value's type decides how it is written. The tests set a few fields to telling values, leave the
 * others at their defaults and compare the words that come out, so adding, dropping or moving a
 * saved field shows up here.
 */
#include "battlefield/SavedFields.h"

#include "battlefield/BoardRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Sexy {
namespace {

// Writes each visited value as one word, as a saved game line would hold it.
struct WordWriter {
    std::ostringstream out;
    // The clock against which elapsed times are reckoned; it must be set before visiting anything
    // with a running timer.
    uint32_t now = 0;

    void Word(const auto& value) { out << value << ' '; }
    void operator()(const int32_t& value) { Word(value); }
    void operator()(const uint32_t& value) { Word(value); }
    void operator()(const float& value) { Word(value); }
    // Written as the number 1 or 0, because a stream would print a uint8_t as a character.
    void operator()(const uint8_t& flag) { Word(flag != 0 ? 1 : 0); }
    // With the clock at 50000 a tick of 48500 gives 1500. A tick of 0 is a stopped timer and stays
    // 0.
    void operator()(SavedElapsed<const uint32_t> timer) { Word(timer.tick != 0 ? now - timer.tick : 0); }
    void operator()(SavedElapsed<const int32_t> timer)
    {
        Word(timer.tick != 0 ? now - static_cast<uint32_t>(timer.tick) : 0);
    }
    // A fixed word in place of the name, so the pointer is not followed and the objects under test
    // need no type.
    void operator()(SavedTypeName<const MonsterType* const>) { Word("TYPE"); }
    void operator()(SavedCellList<const std::vector<int32_t>> list)
    {
        // The length comes first, so a reader knows how many cells follow.
        Word(list.cells.size());
        for (const int32_t cell : list.cells)
            Word(cell);
    }
    void operator()(SavedTwoCells<const std::vector<int32_t>> list)
    {
        // Always two words and no length: a shorter list is filled up with 0, a longer one is cut.
        for (size_t i = 0; i < 2; ++i)
            Word(i < list.cells.size() ? list.cells[i] : 0);
    }
};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class SavedLevelFields : public BoardRun {};

TEST_F(SavedLevelFields, TheLevelLineHoldsThirtyTwoValuesAndTheTimersFollowOnLinesOfTheirOwn)
{
    board->lightningFrame = 3;
    board->currentJob = HeroJob{.target = 40, .kind = 2, .argA = 5, .argB = 6};
    board->money = 321;
    board->restartCounter = 99;
    board->nowTick = 50000;
    board->levelWonTick = 48500;
    board->nextWaveTick = 0;
    board->gunTick = 49900;
    board->sunTick = 49000;
    board->sunTarget = 17;
    WordWriter writer;
    writer.now = board->nowTick;
    VisitSavedLevelFields(static_cast<const Board&>(*board), writer);
    const std::vector<std::string> words = Words(writer.out.str());
    // The 32 values of the level line, index 0 to 31, and 18 more for the lines after it.
    ASSERT_EQ(words.size(), 50u);
    EXPECT_EQ(words[1], "3");
    EXPECT_EQ(words[5], "40");
    EXPECT_EQ(words[6], "2");
    EXPECT_EQ(words[16], "321");
    EXPECT_EQ(words[28], "99");
    EXPECT_EQ(words[29], "1500") << "the level-won timer as the time it ran";
    EXPECT_EQ(words[31], "0") << "a stopped timer";
    EXPECT_EQ(words[44], "100") << "the gun's timer";
    EXPECT_EQ(words[45], "0") << "the knight's timer";
    // The sun's timer, 50000 - 49000, followed by its target as the very last word.
    EXPECT_EQ(words[48], "1000");
    EXPECT_EQ(words[49], "17");
}

TEST(SavedFields, AMonsterLineStandsInFileOrder)
{
    Monster m;
    m.frame = 7;
    m.animTick = 1234;
    m.roadIndex = 3;
    m.walk.p0x = 1.5f;
    m.walk.curveY = -2;
    m.damage = 4;
    m.startLife = 50;
    m.life = 46;
    m.speedFactor = 0.5f;
    m.slowEndTick = 99;
    m.slowValue = 2;
    m.serial = 11;
    m.onRaisedCell = 1;
    m.lift = 6;
    m.doomed = 0;
    m.struckMark = 1;
    WordWriter writer;
    VisitSavedFields(static_cast<const Monster&>(m), writer);
    // animTick and slowEndTick come out as the plain numbers 1234 and 99, not as elapsed time. The
    // 1 among the walk's zeros is a default, as the test sets nothing there.
    EXPECT_EQ(writer.out.str(), "7 1234 3 1.5 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 -2 4 50 46 0.5 99 2 TYPE 11 1 6 0 1 ");
}

TEST(SavedFields, AHeroLineSavesItsWalkItsSparesAndItsPath)
{
    Hero h;
    h.temporary = 1;
    h.walkFrame = 2;
    h.segment = 3;
    h.walk.p0x = 10;
    h.walk.p1y = 20;
    h.walk.posX = 30;
    h.walk.straightDistance = 4;
    h.walk.straightLength = 25;
    h.walk.straightY = -25;
    h.mirrored = 1;
    h.drawFrame = 5;
    h.currentCell = 40;
    h.homeCell = 41;
    h.spare[3] = 9;
    h.carriedBonus = -1;
    h.path = {42, 43};
    WordWriter writer;
    VisitSavedFields(static_cast<const Hero&>(h), writer);
    // After the two cells 40 and 41 come the four spares, 0 0 0 9, then the bonus -1, and the path
    // as its length 2 and its cells.
    EXPECT_EQ(writer.out.str(), "1 2 3 10 0 0 20 30 0 4 25 0 0 -25 1 5 40 41 0 0 0 9 -1 2 42 43 ");
}

TEST(SavedFields, ATowerLineSavesItsTimersAsTheTimeTheyRan)
{
    Tower t;
    t.workStartTick = 9000;
    t.lastShotTick = 9500;
    t.level = 2;
    t.cell = 77;
    t.kind = 3;
    t.target = -1;
    WordWriter writer;
    writer.now = 10000;
    VisitSavedFields(static_cast<const Tower&>(t), writer);
    // Work began 10000 - 9000 = 1000 ago and the last shot fell 500 ago; the other numbers are
    // written as they are.
    EXPECT_EQ(writer.out.str(), "0 0 1000 0 0 0 0 0 0 2 0 0 0 0 77 500 3 -1 0 0 0 0 ");
}

TEST(SavedFields, AShotLineEndsWithTheFirstTwoCellsOfItsPath)
{
    Projectile p;
    p.reservedD = 1;
    p.chained = 1;
    p.walk.straightDistance = 2;
    p.kind = 4;
    p.target = 5;
    p.reservedC = 6;
    p.walk.straightX = 7;
    p.sourceCell = 8;
    p.layerCell = 9;
    p.path = {10, 11, 12};
    WordWriter writer;
    VisitSavedFields(static_cast<const Projectile&>(p), writer);
    // The path has three cells but only 10 and 11 are written, with no length before them.
    EXPECT_EQ(writer.out.str(), "1 1 0 0 0 0 0 0 0 2 0 4 5 6 7 0 8 9 10 11 ");
}

} // namespace
} // namespace Sexy
