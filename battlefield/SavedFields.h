#pragma once

#include "battlefield/Board.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Sexy {

// The saved game's fields in the order they stand in the file. The writer and the reader walk
// the same lists with a visitor: visit(int32_t&), visit(uint8_t&) for a flag saved as 0/1,
// visit(uint32_t&) for an unsigned value or a raw tick, visit(float&), and the wrappers below.
// A new saved field is added to its list here, at its place in the file.

// A timer saved as the time it has run: now - tick, or 0 when it is stopped.
template <class Tick> struct SavedElapsed {
    Tick& tick;
};
template <class Tick> SavedElapsed(Tick&) -> SavedElapsed<Tick>;

// A monster type saved by its name in GameApp::monsterTypes.
template <class Type> struct SavedTypeName {
    Type& type;
};
template <class Type> SavedTypeName(Type&) -> SavedTypeName<Type>;

// A cell list saved as its count followed by its entries.
template <class Cells> struct SavedCellList {
    Cells& cells;
};
template <class Cells> SavedCellList(Cells&) -> SavedCellList<Cells>;

// A shot's path: its first two cells, no count.
template <class Cells> struct SavedTwoCells {
    Cells& cells;
};
template <class Cells> SavedTwoCells(Cells&) -> SavedTwoCells<Cells>;

template <class T, class Record>
concept SavedRecord = std::same_as<std::remove_const_t<T>, Record>;

// The start of a level's state: the line of 32 values and the feature lines after it.
template <SavedRecord<Board> B, class Visit> void VisitSavedLevelFields(B& b, Visit&& visit)
{
    visit(b.lightningActive);
    visit(b.lightningFrame);
    visit(b.releasedMonsterCount);
    visit(b.levelMonsterCount);
    visit(b.levelRunning);
    visit(b.currentJob.target);
    visit(b.currentJob.kind);
    visit(b.currentJob.argA);
    visit(b.currentJob.argB);
    visit(b.selectedHero);
    visit(b.waveHasBoss);
    visit(b.waveHasFast);
    visit(b.waveKillBonus);
    visit(b.waveKillBonusRest);
    visit(b.monumentReady);
    visit(b.levelIntro);
    visit(b.money);
    visit(b.displayedMoney);
    visit(b.moneyFromPrevWave);
    visit(b.displayedScore);
    visit(b.scoreFromPrevWave);
    visit(b.health);
    visit(b.healthBase);
    visit(b.healthFromPrevWave);
    visit(b.villageHitThisWave);
    visit(b.villageHitThisLevel);
    visit(b.currentWaveIndex);
    visit(b.bonusesBroughtHome);
    visit(b.restartCounter);
    visit(SavedElapsed{b.levelWonTick});
    visit(SavedElapsed{b.firstWaveTick});
    visit(SavedElapsed{b.nextWaveTick});
    visit(SavedElapsed{b.lastReleaseTick});
    visit(SavedElapsed{b.villagerArrivalTick});
    visit(SavedElapsed{b.villagerCheckTick});
    visit(SavedElapsed{b.villagerReleaseTick});
    visit(SavedElapsed{b.pointerClickTick});
    visit(b.pointerClickRunning);
    visit(b.pointerClickFrame);
    visit(SavedElapsed{b.villagerHaltTick});
    visit(SavedElapsed{b.villagerGroupStartTick});
    visit(b.scareActive);
    visit(b.bugabooBusy);
    visit(SavedElapsed{b.bugabooTick});
    visit(SavedElapsed{b.gunTick});
    visit(SavedElapsed{b.knightTick});
    visit(b.sunRayActive);
    visit(b.sunBusy);
    visit(SavedElapsed{b.sunTick});
    visit(b.sunTarget);
}

// The 17 floats of a walk, shared by the knight, the dragon, monsters and road villagers.
template <SavedRecord<CurveWalk> W, class Visit> void VisitSavedFields(W& w, Visit&& visit)
{
    for (auto* value :
         {&w.p0x, &w.p0y, &w.p1x, &w.p1y, &w.p2x, &w.p2y, &w.posX, &w.posY, &w.straightDistance, &w.straightLength,
          &w.curveLength, &w.curveT, &w.curveStep, &w.straightX, &w.straightY, &w.curveX, &w.curveY})
        visit(*value);
}

template <SavedRecord<Hero> H, class Visit> void VisitSavedFields(H& h, Visit&& visit)
{
    visit(h.temporary);
    visit(h.walkFrame);
    visit(h.segment);
    for (auto* value :
         {&h.walk.p0x, &h.walk.p0y, &h.walk.p1x, &h.walk.p1y, &h.walk.posX, &h.walk.posY, &h.walk.straightDistance,
          &h.walk.straightLength, &h.spareFloat, &h.walk.straightX, &h.walk.straightY})
        visit(*value);
    visit(h.mirrored);
    visit(h.drawFrame);
    visit(h.currentCell);
    visit(h.homeCell);
    for (auto& spare : h.spare)
        visit(spare);
    visit(h.carriedBonus);
    visit(SavedCellList{h.path});
}

template <SavedRecord<HeroJob> J, class Visit> void VisitSavedFields(J& j, Visit&& visit)
{
    visit(j.target);
    visit(j.kind);
    visit(j.argA);
    visit(j.argB);
}

template <SavedRecord<Monster> M, class Visit> void VisitSavedFields(M& m, Visit&& visit)
{
    visit(m.frame);
    visit(m.animTick);
    visit(m.roadIndex);
    VisitSavedFields(m.walk, visit);
    visit(m.damage);
    visit(m.startLife);
    visit(m.life);
    visit(m.speedFactor);
    visit(m.slowEndTick);
    visit(m.slowValue);
    visit(SavedTypeName{m.monsterType});
    visit(m.serial);
    visit(m.onRaisedCell);
    visit(m.lift);
    visit(m.doomed);
    visit(m.struckMark);
}

// The two spaces after the walk are the writer's business.
template <SavedRecord<Villager> V, class Visit> void VisitSavedFields(V& v, Visit&& visit)
{
    visit(v.frame);
    visit(v.lastFrameTick);
    visit(v.roadIndex);
    VisitSavedFields(v.walk, visit);
    visit(v.inCloud);
    visit(v.cloudCounter);
    visit(v.helpDone);
}

template <SavedRecord<Tower> T, class Visit> void VisitSavedFields(T& t, Visit&& visit)
{
    visit(t.animating);
    visit(t.animFrame);
    visit(SavedElapsed{t.workStartTick});
    visit(t.workElapsed);
    visit(t.upgradeOrdered);
    visit(t.underConstruction);
    visit(t.workStarted);
    visit(t.active);
    visit(t.smokeFrame);
    visit(t.level);
    visit(t.splashDamage);
    visit(t.damage);
    visit(t.range);
    visit(t.fireInterval);
    visit(t.cell);
    visit(SavedElapsed{t.lastShotTick});
    visit(t.kind);
    visit(t.target);
    visit(t.auraBoosted);
    visit(t.reservedA);
    visit(t.auraFrame);
    visit(t.reservedB);
}

template <SavedRecord<Projectile> P, class Visit> void VisitSavedFields(P& p, Visit&& visit)
{
    visit(p.reservedD);
    visit(p.chained);
    visit(p.segment);
    for (auto* value : {&p.walk.p0x, &p.walk.p0y, &p.walk.p1x, &p.walk.p1y, &p.walk.posX, &p.walk.posY,
                        &p.walk.straightDistance, &p.walk.straightLength})
        visit(*value);
    visit(p.kind);
    visit(p.target);
    for (auto* value : {&p.reservedC, &p.walk.straightX, &p.walk.straightY})
        visit(*value);
    visit(p.sourceCell);
    visit(p.layerCell);
    visit(SavedTwoCells{p.path});
}

} // namespace Sexy
