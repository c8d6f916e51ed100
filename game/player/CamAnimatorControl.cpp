/*
 * Starts the rig's sway clips by trigger name through SetTrigger.
 */
#include "game/player/CamAnimatorControl.h"

float CamAnimatorControl::Idle() {
    return SetTrigger(TRIGGER_IDLE);
}
float CamAnimatorControl::PlayRun() {
    return SetTrigger(TRIGGER_RUN);
}
