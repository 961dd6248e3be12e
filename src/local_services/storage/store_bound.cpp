/*
 * Picks one of two constant texts by verdict; picture uploads send it as the error of a 507
 * answer.
 */
#include "local_services/storage/store_bound.h"

namespace NORV::LocalServices {

// Every verdict but `Crowded`, even `Taken`, gets the second text, so callers rule out `Taken`
// first. The literals are never freed.
const char* StoreRefusalMessage(StoreVerdict verdict) {
    return verdict == StoreVerdict::Crowded
               ? "The server is nearly out of space, and this network keeps more than others: it takes no more of its "
                 "data for now"
               : "The server is out of space: it takes no new data for now";
}

}  // namespace NORV::LocalServices
