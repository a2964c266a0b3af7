#pragma once

class AdsController {
public:
    static AdsController* sharedInstence();

    /// Answered by notif::kDatePicked, unless the player cancels.
    void showDatePicker();
};
