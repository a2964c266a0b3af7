#pragma once

class AdsController {
public:
    static AdsController* sharedInstence();

    /// Answered by javabridge::kDatePickedNotif, unless the player cancels.
    void showDatePicker();
};
