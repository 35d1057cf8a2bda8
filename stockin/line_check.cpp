/*
 * Builds the message for an empty field from its label and a shared ending.
 */
#include "stockin/line_check.h"

#include "core/common.h"
#include "core/texts.h"

QString EmptyFieldText(int labelTextId) { return StripTitleSpaces(GetText(labelTextId)) + GetText(5014); }

QString EmptyFieldTextUnstripped(int labelTextId) { return GetText(labelTextId) + GetText(5014); }
