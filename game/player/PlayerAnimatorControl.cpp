/*
 * Plays the body's clips by trigger name through SetTrigger, so a later call replaces a trigger
 * still pending.
 */
#include "game/player/PlayerAnimatorControl.h"

float PlayerAnimatorControl::PlayIdleAnim() {
    return SetTrigger(ANIM_IDLE);
}
float PlayerAnimatorControl::PlayRunAnim() {
    return SetTrigger(ANIM_RUN);
}
float PlayerAnimatorControl::PlayWalkAnim() {
    return SetTrigger(ANIM_WALK);
}
float PlayerAnimatorControl::PlayDeathAnim() {
    return SetTrigger(ANIM_DEATH);
}
