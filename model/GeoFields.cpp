/*
 * Holds the one shared record and resets it by assigning a fresh one.
 */
#include "model/GeoFields.h"

GeoFieldSet GeoFields;

void ResetGeoFields() { GeoFields = GeoFieldSet{}; }
