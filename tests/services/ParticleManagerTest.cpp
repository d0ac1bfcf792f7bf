/*
 * Checks the life cycle of emitters in ParticleManager: spawning from a definition file, stepping
 * with Update, removal, lookup by handle, and drawing. Each test gets a fresh fixture whose folder
 * holds two ready definition files, and some tests write further ones. Tests keep handles across
 * updates and resolve them again, since an update may remove or move an emitter. Each step is 0.05
 * s, so an emitter at 20 particles per second gives birth to one particle a step.
 */
#include "services/ParticleManager.h"

#include "ParticleTestFiles.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Sexy;

namespace {

class ParticleManagerTest : public testing::Test {
protected:
    ParticleManagerTest()
        : endless(WriteParticleFile(folder, "endless.psi", SteadyDefinition(20, -1.0f))),
          shortLived(WriteParticleFile(folder, "short.psi", SteadyDefinition(0, 0.05f)))
    {
    }

    // Members are built in declaration order and the constructor writes into folder while it sets
    // the two paths, so folder has to stay above them.
    TempFolder folder;
    std::string endless;
    // Emits nothing and lives for 0.05 s, so a single update ends and removes its emitter.
    std::string shortLived;
    // Emitters keep the address of this image; declared before manager, it is destroyed after it.
    MemoryImage image{2, 2};
    ParticleManager manager;
};

} // namespace

TEST_F(ParticleManagerTest, SpawnStartsTheEmitterAtItsPosition)
{
    const EmitterHandle handle = manager.Spawn(endless, &image, 40, 50);
    ASSERT_TRUE(handle);
    ParticleEmitter* emitter = manager.Resolve(handle);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->currentX, 40.0f);
    // Current and previous position both start at the spawn point, so the first step has no jump
    // from elsewhere.
    EXPECT_EQ(emitter->previousY, 50.0f);
    EXPECT_EQ(emitter->age, ParticleEmitter::kEndless);
    EXPECT_EQ(emitter->image, &image);
    EXPECT_EQ(manager.count, 1);
}

TEST_F(ParticleManagerTest, AtMostOneHundredEmittersLive)
{
    std::vector<EmitterHandle> handles;
    for (int i = 0; i < ParticleManager::kMaxEmitters; ++i)
        handles.push_back(manager.Spawn(endless, &image, 0, 0));
    // With the manager full, Spawn must return an empty handle and leave the count as it was.
    EXPECT_FALSE(manager.Spawn(endless, &image, 0, 0));
    EXPECT_EQ(manager.count, 100);
    for (std::size_t i = 0; i < handles.size(); ++i)
        for (std::size_t j = i + 1; j < handles.size(); ++j)
            ASSERT_NE(handles[i], handles[j]);
    manager.DeleteEmitter(handles[7]);
    EXPECT_TRUE(manager.Spawn(endless, &image, 0, 0));
}

TEST_F(ParticleManagerTest, StoppedEmitterStaysUntilItsLastParticleDies)
{
    ParticleDefinition def = SteadyDefinition(20, -1.0f);
    // 0.12 s falls between two and three steps: the particle, born in the first update, is 0.10 s
    // old after the third and passes its life in the fourth.
    def.params.lifeMin = def.params.lifeMax = 0.12f;
    const EmitterHandle handle = manager.Spawn(WriteParticleFile(folder, "brief.psi", def), &image, 0, 0);
    manager.Update(0.05f);
    ASSERT_EQ(manager.Resolve(handle)->particleCount, 1);
    manager.Resolve(handle)->Stop();
    manager.Update(0.05f);
    manager.Update(0.05f);
    ASSERT_NE(manager.Resolve(handle), nullptr) << "its particle still lives";
    manager.Update(0.05f);
    EXPECT_EQ(manager.Resolve(handle), nullptr) << "removed by the update in which the particle died";
    EXPECT_EQ(manager.count, 0);
}

TEST_F(ParticleManagerTest, FinishedEmittersAreDeletedAtTheNextUpdate)
{
    ParticleDefinition def = SteadyDefinition(40, 0.1f);
    def.params.lifeMin = def.params.lifeMax = 0.2f;
    const std::string file = WriteParticleFile(folder, "finite.psi", def);
    const EmitterHandle handle = manager.Spawn(file, &image, 0, 0);
    int updates = 0;
    // The cap ends the loop if the emitter is never removed; the checks below then fail instead of
    // the test hanging. Particles born in the first update need 0.2 / 0.05 = 4 more, which makes
    // 5.
    while (manager.Resolve(handle) && updates < 100) {
        manager.Update(0.05f);
        ++updates;
    }
    EXPECT_EQ(manager.count, 0);
    // Stopped after two steps; its last particles, born in the first, die within 0.2 s.
    EXPECT_EQ(updates, 5);
}

TEST_F(ParticleManagerTest, EndlessEmitterIsRemovedOnlyByDeleting)
{
    const EmitterHandle handle = manager.Spawn(endless, &image, 0, 0);
    // 200 steps are 10 s of simulated time.
    for (int i = 0; i < 200; ++i)
        manager.Update(0.05f);
    ASSERT_NE(manager.Resolve(handle), nullptr);
    manager.DeleteEmitter(handle);
    EXPECT_EQ(manager.Resolve(handle), nullptr);
    EXPECT_EQ(manager.count, 0);
}

TEST_F(ParticleManagerTest, RemovedSlotTakesTheLastEmitterWhichStillAdvances)
{
    const EmitterHandle first = manager.Spawn(shortLived, &image, 0, 0);
    const EmitterHandle second = manager.Spawn(endless, &image, 0, 0);
    const EmitterHandle third = manager.Spawn(endless, &image, 0, 0);
    // Removing the first emitter during the pass moves the last one into its slot. If the loop
    // then went on to the next slot, the third emitter would miss this step and have 0 particles;
    // stepped twice, it would have 2.
    manager.Update(0.05f);
    EXPECT_EQ(manager.Resolve(first), nullptr);
    EXPECT_EQ(manager.count, 2);
    // Each live emitter advanced exactly once: 20 per second x 0.05 s = 1 particle.
    EXPECT_EQ(manager.Resolve(second)->particleCount, 1);
    EXPECT_EQ(manager.Resolve(third)->particleCount, 1);
}

TEST_F(ParticleManagerTest, DeletingWhatIsNotThereChangesNothing)
{
    const EmitterHandle kept = manager.Spawn(endless, &image, 0, 0);
    const EmitterHandle gone = manager.Spawn(endless, &image, 0, 0);
    manager.DeleteEmitter(gone);
    // The second delete uses a stale handle; it must not take the kept emitter instead.
    manager.DeleteEmitter(gone);
    manager.DeleteEmitter(EmitterHandle{});
    manager.DeleteEmitter(EmitterHandle{12345});
    EXPECT_EQ(manager.count, 1);
    EXPECT_NE(manager.Resolve(kept), nullptr);
    EXPECT_EQ(manager.Resolve(gone), nullptr);
    EXPECT_EQ(manager.Resolve(EmitterHandle{}), nullptr);
}

TEST_F(ParticleManagerTest, DeleteAllEmptiesTheManager)
{
    const EmitterHandle a = manager.Spawn(endless, &image, 0, 0);
    manager.Spawn(endless, &image, 0, 0);
    manager.DeleteAllEmitters();
    EXPECT_EQ(manager.count, 0);
    EXPECT_EQ(manager.Resolve(a), nullptr);
    EXPECT_NE(manager.Resolve(manager.Spawn(endless, &image, 0, 0)), nullptr);
}

TEST_F(ParticleManagerTest, HandlesOfRemovedEmittersNeverReachNewOnes)
{
    const EmitterHandle old = manager.Spawn(shortLived, &image, 0, 0);
    manager.Update(0.05f);
    // The manager is empty here, so the new emitter can take the place the old one had; the old
    // handle must still resolve to null.
    const EmitterHandle fresh = manager.Spawn(endless, &image, 0, 0);
    EXPECT_EQ(manager.Resolve(old), nullptr);
    EXPECT_NE(manager.Resolve(fresh), nullptr);
}

TEST_F(ParticleManagerTest, DrawsEveryEmitter)
{
    // litNear looks at alpha alone, so the sprite needs opaque pixels.
    image.Clear(gColorWhite);
    ParticleDefinition def = SteadyDefinition(100, -1.0f);
    const std::string file = WriteParticleFile(folder, "dots.psi", def);
    manager.Spawn(file, &image, 10, 10);
    manager.Spawn(file, &image, 50, 50);
    manager.Update(0.05f);
    MemoryImage frame(64, 64);
    Graphics g(frame);
    manager.Draw(g);
    // Searches a 9 x 9 square rather than one pixel, so the exact placement of the sprite does not
    // matter. Around (30, 30) it covers 26 to 34, well clear of both emitters.
    auto litNear = [&](int cx, int cy) {
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                if (frame.GetPixel(x, y).a > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(litNear(10, 10));
    EXPECT_TRUE(litNear(50, 50));
    EXPECT_FALSE(litNear(30, 30));
}
