// The platform's request for the store's review sheet.
#include "standins/StoreReview.h"

void StoreReview::requestReview()
{
}
