/*
 * Holds the one shared record; resetting assigns the header's default values.
 */
#include "run/MainFields.h"

MainFieldSet MainFields;

void ResetMainFields() { MainFields = MainFieldSet{}; }
