/*
 * Passes the request for a date picker on to the Java bridge.
 */
#include "App/AdsController.h"

#include "App/JavaBridge.h"
#include "engine/core/Service.h"

AdsController* AdsController::sharedInstence() {
    return &engine::service<AdsController>();
}

void AdsController::showDatePicker() {
    javabridge::showDatePickerandroid();
}
