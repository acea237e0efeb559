// The functions of the last find match: the found field's chunk, line,
// location and text, and the found field itself; all empty while no field
// holds found text.

#include "interface/exec_interface_queries.h"

#include "objects/object_globals.h"
#include "script/exec_context.h"
#include "text/field.h"

#include <string>

namespace
{

// The four description methods of the field share this signature, so DescribeFound can take the
// wanted one as a parameter and the rule for the empty result stays in one place.
typedef void (TsField::*TsFieldFoundDescription)(TsStringRef &r_text);

TsField *FoundField()
{
    // The type test has to come before the cast below, because static_cast makes no check of its
    // own and the found object may be of another type.
    if (Tsfoundfield == nullptr || Tsfoundfield->gettype() != kTsObjectTypeField)
        return nullptr;
    return static_cast<TsField *>(Tsfoundfield);
}

void DescribeFound(TsFieldFoundDescription p_describe, TsStringRef &r_text)
{
    if (TsField *t_field = FoundField())
        (t_field->*p_describe)(r_text);
    else
        r_text = TsValueRetain(kTsEmptyString);
}

} // namespace

void TsInterfaceEvalFoundChunk(TsExecContext &ctxt, TsStringRef &r_text)
{
    DescribeFound(&TsField::foundchunk, r_text);
}

void TsInterfaceEvalFoundText(TsExecContext &ctxt, TsStringRef &r_text)
{
    DescribeFound(&TsField::foundtext, r_text);
}

void TsInterfaceEvalFoundLine(TsExecContext &ctxt, TsStringRef &r_text)
{
    DescribeFound(&TsField::foundline, r_text);
}

void TsInterfaceEvalFoundLoc(TsExecContext &ctxt, TsStringRef &r_text)
{
    DescribeFound(&TsField::foundloc, r_text);
}

void TsInterfaceEvalFoundField(TsExecContext &ctxt, TsStringRef &r_text)
{
    TsField *t_field = FoundField();
    if (t_field == nullptr)
    {
        r_text = TsValueRetain(kTsEmptyString);
        return;
    }
    uint32_t t_number = 0;
    t_field->GetNumber(ctxt, 0, t_number);
    // A field numbered 3 gives "field 3". The text is ASCII letters and digits, so its bytes can
    // be passed as native characters.
    std::string t_name = "field " + std::to_string(t_number);
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name.data()), uindex_t(t_name.size()),
                                       r_text))
    {
        // The result is put to null before the error is raised, so no half-made reference stays in
        // it.
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
