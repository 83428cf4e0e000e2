/*
 * Collects the character tier's state fields into one table: the idle motion counters and switches
 * grouped under one object entry, then the board flag. Each entry pairs a number and a name with
 * its variable, and TableOf turns the rows into charaStateFields.
 */
#include "frame/state_fields.h"

#include "chara/idle_motion.h"
#include "chara/sprite_sets.h"

namespace {

const StateField motionMembers[] = {
    Field(0, "hostMotionCountdown", hostMotionCountdown),
    Field(0, "hostFlapOn", hostFlapOn),
    Field(0, "hostVerticalOn", hostVerticalOn),
    Field(0, "hostWalkOn", hostWalkOn),
    Field(0, "hostWinged", hostWinged),
    Field(0, "walkStep", walkStep),
    Field(0, "hopCount", hopCount),
    Field(0, "motionDeltaX", motionDeltaX),
    Field(0, "motionDeltaY", motionDeltaY),
    Field(0, "guestMotionCountdown", guestMotionCountdown),
    Field(0, "guestBobOn", guestBobOn),
    Field(0, "guestFlapOn", guestFlapOn),
    Field(0, "guestBobOffset", guestBobOffset),
    Field(0, "extraGuestCountdown", extraGuestCountdown),
    Field(0, "extraGuestBobOffset", extraGuestBobOffset),
};

const StateField rows[] = {
    ObjectField(570, "motion", motionMembers),
    Field(680, "boardOut", boardOut),
};

} // namespace

const StateTable charaStateFields = TableOf(rows);
