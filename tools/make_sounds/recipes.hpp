#pragma once
// One function per clip of the game. Each returns mono samples at `rate`, roughly in -1..1
// (the builder normalises). Beds come back exactly one loop long.
#include "dsp.hpp"

namespace sounds {

// impacts.cpp: things dropped or broken
Samples MakeDropHammer(float rate);
Samples MakeDropWrench(float rate);
Samples MakeDropWood(float rate);
Samples MakeDropKeys(float rate);
Samples MakeDropToy(float rate);
Samples MakeDropMetalCan(float rate);
Samples MakeBrokenMirror(float rate);
Samples MakeCarCrash(float rate);

// house.cpp: doors, steps, the lighter, the electric box
Samples MakePlayerWalk(float rate);
Samples MakeZombieStep(float rate);
Samples MakeDoorOpenClose(float rate);
Samples MakeDoorCreak(float rate);
Samples MakeDoorLock(float rate);
Samples MakeStoneDoor(float rate);
Samples MakeLighter(float rate);
Samples MakeElectricBoxCut(float rate);

// toys.cpp
Samples MakeMusicBox(float rate);
Samples MakeRabbitDoll(float rate);
Samples MakeSnowGlobe(float rate);

// voices.cpp
Samples MakeBossLaugh(float rate);
Samples MakeBossWhisper(float rate);
Samples MakeBossHowl(float rate);
Samples MakeMotherCallDaughter(float rate);
Samples MakeDollLaugh(float rate);
Samples MakeDollCry(float rate);
Samples MakeDollSing(float rate);

// interface.cpp: buttons and the scare stinger
Samples MakeButtonClick(float rate);
Samples MakeButtonNotify(float rate);
Samples MakeButtonStart(float rate);
Samples MakeJumpScare(float rate);

// beds.cpp: loops for music and ambience
Samples MakeMenuAmbience(float rate);
Samples MakeGameplayAmbience(float rate);
Samples MakeBossChase(float rate);
Samples MakeCarWalkAmbience(float rate);
Samples MakeHomeWalkAmbience(float rate);
Samples MakeHallAmbience(float rate);
Samples MakeCellarAmbience(float rate);

}  // namespace sounds
