/*
 * Turns purchase notifications into stored counts. install() brings up the single service, whose
 * constructor subscribes once for each shelf. credit() then finds the pack, adds its amount and
 * posts kPurchaseCredited, on which the counters on screen reread their values.
 */
#include "Store/PurchaseLedger.h"

#include "App/Counters.h"
#include "App/InAppController.h"
#include "App/JsonFields.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "Popups/Packs/PackShelf.h"
#include "engine/core/Containers.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"

using namespace engine;

void PurchaseLedger::install() {
    service<PurchaseLedger>();
}

PurchaseLedger::PurchaseLedger() {
    // A purchase is announced under three names. Each shelf hears one of them and knows only its own
    // products, so one shelf credits it, once.
    for (const PackShelf* shelf : kPackShelves) {
        notifications().addObserver(shelf->notification, lifetime, [shelf](Ref* object) {
            // An object that is not a String, null included, is ignored.
            if (auto* productId = dynamic_cast<String*>(object)) credit(*shelf, productId->text);
        });
    }
}

void PurchaseLedger::credit(const PackShelf& shelf, const std::string& productId) {
    const Pack* pack = shelf.findPack(productId);
    if (!pack) return;
    SHUtils::ShowFlurryEvent(format("%i %s", pack->amount, shelf.purchaseEvent));
    {
        const std::string receipt = InAppController::sharedInstence()->receiptFor(productId);
        // Alive while the count changes, and gone at the end of this block, before the purchase is
        // announced below.
        const RecordRequest grant("pack_granted",
                                  json::object({{"product", productId}, {"receipt", receipt}}));
        counters::add(shelf.counterKey, pack->amount);
    }
    notifications().post(notif::kPurchaseCredited, make<String>(productId));
}
