// The platform's request for the store's review sheet: no store exists here to review in.
#pragma once

namespace StoreReview
{

// Asks the platform to show the review sheet when it sees fit; does nothing on this platform.
void requestReview();

} // namespace StoreReview
