/*
 * Exposes the label's string to field visitors as "text".
 */
#include "screens/TextLabel.h"

#include "platform/FieldVisitor.h"

void TextLabel::Fields(FieldVisitor& v) {
    v.Field("text", text);
}
