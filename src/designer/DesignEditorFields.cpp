// The input panel's side of the design editor: the selected object's record shown in the
// fields and read back, the change handlers that re-render it, the spinners, and the host
// answers the design core asks for.
#include "designer/DesignEditor.h"

#include "controls/FclFieldValues.h"
#include "controls/FclFontComboBox.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignConvert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// ---- field access

int Tform_paint::Read(std::string_view field, double& value) const {
    // Field looks the entry up by name; a name with no field returns 257 and leaves value as it
    // was.
    TFclPictureField* f = Field(field);
    if (!f)
        return 257;
    // The number is parsed into a copy, so value is only overwritten when GetNumber reports 0;
    // callers rely on this to keep the old value when an entry is bad.
    double v = value;
    const int code = GetNumber(*f, v);
    if (code == 0)
        value = v;
    return code;
}

int Tform_paint::Read(std::string_view field, int& value) const {
    // Reads through the double overload and rounds with RoundClamped only on success, so a failing
    // field leaves the int untouched, as the double version does.
    double v = value;
    const int code = Read(field, v);
    if (code == 0)
        value = RoundClamped(v);
    return code;
}

// A name with no field is ignored without any report.
void Tform_paint::Write(std::string_view field, double value) {
    if (TFclPictureField* f = Field(field))
        SetNumber(*f, value);
}

// Returns fallback whenever the read fails, since Read writes v only on code 0.
double Tform_paint::FieldOr(std::string_view field, double fallback) const {
    double v = fallback;
    Read(field, v);
    return v;
}

// ---- record and fields

namespace {

// The number fields of an object's record: those of its shape and those of its text, in the
// panel's order.
struct NumberField {
    // Name of the entry field, as Read and Write take it.
    const char* field;
    // A member pointer into the record, so ShowObjectFields and ReadRecord walk the same list in
    // both directions and a new number field needs only one entry here.
    double TFensterData::*value;
};
constexpr NumberField kShapeNumbers[] = {
    {"Form_tiefe", &TFensterData::FormTiefe}, {"Form_Radius", &TFensterData::Radius},
    {"Form_winkel", &TFensterData::FormWinkel}, {"Form_PosX", &TFensterData::PosX},
    {"Form_PosY", &TFensterData::PosY},       {"Form_Laenge", &TFensterData::Laenge},
    {"Form_Breite", &TFensterData::Breite},
};
constexpr NumberField kTextNumbers[] = {
    {"text_winkel", &TFensterData::TextWinkel},
    {"Text_Tiefe", &TFensterData::TextTiefe},
    {"Text_PosX", &TFensterData::TextPosX},
    {"Text_PosY", &TFensterData::TextPosY},
};

// The shape tool of a type, or none.
const char* ShapeToolOf(char typ) {
    // Maps the type codes to the five shape tool buttons on the Fenster tab. '1' and any other
    // code give nullptr, so WriteDatatofield then leaves every shape tool up.
    switch (typ) {
    case '2': return "form_polygon";
    case '3': return "rectangle_round";
    case '4': return "Kreis_taste";
    case '9': return "Form_rechteck";
    case '5': return "dreieck";
    default: return nullptr;
    }
}

// Exclusivity is switched off while unchecking, because an exclusive QButtonGroup keeps its
// checked button down; with it on, one button would stay checked.
void SetAllUp(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

// Raising showing_ makes FieldChanged ignore the change events that each Write and setChecked
// below fires. The old value is restored rather than cleared, so nested calls such as the one into
// ShowObjectFields do not end the guard early.
void Tform_paint::WriteDatatofield() {
    const bool was = showing_;
    showing_ = true;
    Write("wst_laenge", design_.WstLaenge);
    Write("Wst_breite", design_.WstBreite);
    Write("Wst_Dicke", design_.WstDicke);
    Write("Wkz_rad", design_.WkzRad);
    // Format and alignment buttons are reset first, so with no selection the panel shows plain,
    // left-aligned text.
    Form_Transp->setChecked(false);
    btnBoldface->setChecked(false);
    btnItalic->setChecked(false);
    btnUnderline->setChecked(false);
    Links_taste->setChecked(true);
    // Shape tools are only touched when an object is selected; otherwise the active tool stays as
    // it is.
    if (const TFensterRec* r = design_.Selected()) {
        SetAllUp(shapeTools_);
        if (const char* tool = ShapeToolOf(r->Typ))
            findChild<QToolButton*>(QString::fromLatin1(tool))->setChecked(true);
        ShowObjectFields(*r);
    }
    showing_ = was;
}

// Flags are stored as '2' for on; any other value shows the button as off.
void Tform_paint::ShowObjectFields(const TFensterData& r) {
    const bool was = showing_;
    showing_ = true;
    Write("Form_neck", r.Neck);
    for (const NumberField& f : kShapeNumbers)
        Write(f.field, r.*f.value);
    bmpname->setText(QString::fromStdString(r.PictureName));
    Form_Transp->setChecked(r.Transparent == '2');
    Edit2->setText(QString::fromStdString(r.TextString));
    FclFontComboBox1->SelectFont(QString::fromStdString(r.FontName));
    Write("Font_size", r.FontSize);
    btnBoldface->setChecked(r.Bold == '2');
    btnItalic->setChecked(r.Italic == '2');
    btnUnderline->setChecked(r.Underline == '2');
    // After all buttons go up, an Align outside '1' to '3' leaves no alignment button checked.
    SetAllUp(alignTools_);
    if (r.Align == '1')
        Links_taste->setChecked(true);
    else if (r.Align == '2')
        Center_taste->setChecked(true);
    else if (r.Align == '3')
        rechts_taste->setChecked(true);
    for (const NumberField& f : kTextNumbers)
        Write(f.field, r.*f.value);
    showing_ = was;
}

void Tform_paint::ReadRecord(TFensterData& r) {
    // Every buffer starts as the record's value: a field that does not read changes nothing.
    Read("Form_neck", r.Neck);
    for (const NumberField& f : kShapeNumbers)
        Read(f.field, r.*f.value);
    // '1' is the type when none of the five shape tools is down, for example when the pointer tool
    // is active.
    r.Typ = '1';
    if (form_polygon->isChecked())
        r.Typ = '2';
    if (rectangle_round->isChecked())
        r.Typ = '3';
    if (Kreis_taste->isChecked())
        r.Typ = '4';
    if (Form_rechteck->isChecked())
        r.Typ = '9';
    if (dreieck->isChecked())
        r.Typ = '5';
    // Check states go back as '2' for on and '1' for off, the coding ShowObjectFields reads.
    r.Transparent = Form_Transp->isChecked() ? '2' : '1';
    r.TextString = Edit2->text().toStdString();
    r.FontName = FclFontComboBox1->GetFontName().toStdString();
    Read("Font_size", r.FontSize);
    // With no alignment button down, r.Align keeps its previous value.
    if (Links_taste->isChecked())
        r.Align = '1';
    else if (Center_taste->isChecked())
        r.Align = '2';
    else if (rechts_taste->isChecked())
        r.Align = '3';
    r.Bold = btnBoldface->isChecked() ? '2' : '1';
    r.Italic = btnItalic->isChecked() ? '2' : '1';
    r.Underline = btnUnderline->isChecked() ? '2' : '1';
    for (const NumberField& f : kTextNumbers)
        Read(f.field, r.*f.value);
    r.PictureName = bmpname->text().toStdString();
}

// Without a selection nothing is read; the workpiece fields are stored by FieldChanged instead.
void Tform_paint::ReadDataFromfield() {
    if (TFensterRec* r = design_.Selected())
        ReadRecord(r->Data());
}

// ---- the design core's host

void Tform_paint::ShowRecord(const TFensterData*) { WriteDatatofield(); }

void Tform_paint::ShowNewDesign() {
    WriteDatatofield();
    // The tools stay as they are; the fields show what the editor starts with.
    ShowObjectFields(DesignHost::DefaultShown());
    SelectStartFont();
}

// Each value starts from the selected record, or from DesignFieldValues' own defaults when nothing
// is selected. A panel field replaces it only when that field reads, so an unreadable entry falls
// back to the record.
DesignFieldValues Tform_paint::Fields() {
    DesignFieldValues v;
    if (const TFensterRec* r = design_.Selected()) {
        v.FormTiefe = r->FormTiefe;
        v.TextTiefe = r->TextTiefe;
        v.FormWinkel = r->FormWinkel;
        v.TextWinkel = r->TextWinkel;
        v.Neck = r->Neck;
    }
    Read("Form_tiefe", v.FormTiefe);
    Read("Text_Tiefe", v.TextTiefe);
    Read("Form_winkel", v.FormWinkel);
    Read("text_winkel", v.TextWinkel);
    Read("Form_neck", v.Neck);
    v.farbig = farbigBox->isChecked();
    return v;
}

void Tform_paint::ProjectLoaded() {
    // Hands over the workpiece length, width, thickness and tool radius, in that order.
    link_->ProjectOpened({design_.WstLaenge, design_.WstBreite, design_.WstDicke, design_.WkzRad});
    FormActivate();
}

void Tform_paint::ProjectNameChanged(const std::string& name) {
    projectname->setText(QString::fromStdString(name));
}

void Tform_paint::ImageChanged(int slot) { canvas_->UpdateImage(design_, slot); }

void Tform_paint::TableChanged() {
    // Objects moved to other slots: a corner entry running now can no longer be undone by slot.
    if (PolygonEntryActive)
        polygonSlot_ = 0;
    canvas_->Rebuild(design_);
    canvas_->UpdateOverlay(design_.BorderImage);
}

// ---- outlines, rendering, the overlay

void Tform_paint::OutlineObject(bool erase) {
    TFensterRec* r = design_.Selected();
    // Nothing is outlined unless a selected object exists and has an image.
    if (!r || !r->Image)
        return;
    // Erasing paints the same 1-pixel border in white over the red one; the Transparent flag '2'
    // is passed on to the drawing.
    design_.DrawBorder(*r->Image, 1, erase ? clWhite : clRed, r->Transparent == '2');
}

void Tform_paint::OutlineOverlay(bool erase) {
    if (!design_.Selected())
        return;
    // The overlay outline is 3 pixels wide and blue, drawn in white to erase it.
    design_.DrawBorder(design_.BorderImage, 3, erase ? clWhite : clBlue, true);
    // An erase is always followed by a new outline or by hiding the overlay, which show it.
    if (!erase)
        canvas_->UpdateOverlay(design_.BorderImage);
}

// Each handler that changes how the object looks calls this between erasing and redrawing the
// overlay outline.
void Tform_paint::Render() {
    design_.FormCreate1();
    design_.ReportPictureProblems();
}

void Tform_paint::Place() {
    // Rebuilds the border image for the selected object and shows it on the canvas, so the overlay
    // matches the current bounds.
    design_.InitborderImage();
    canvas_->UpdateOverlay(design_.BorderImage);
}

// ---- change handlers

void Tform_paint::FieldChanged(std::string_view name) {
    // Changes fired while the fields are filled from data are dropped, so filling the panel does
    // not write back or re-render.
    if (showing_)
        return;
    // Example: a grid entry of 150 becomes 99 and 0 becomes 1; the grid is then redrawn and the
    // selection moves to the top object.
    if (name == "Step") {
        int step = GridStep;
        Read("Step", step);
        GridStep = std::clamp(step, 1, 99);
        RedrawGridAndRaise();
        return;
    }
    // Only a length that reads is stored and passed to link_, and only then is the project marked
    // as changed.
    if (name == "wst_laenge") {
        double v = design_.WstLaenge;
        if (Read(name, v) == 0) {
            design_.WstLaenge = v;
            link_->LengthChanged(v);
            ProjectChanged = true;
        }
        return;
    }
    // Width and tool radius are stored without a redraw or a change mark; a failed read keeps the
    // old value.
    if (name == "Wst_breite") {
        Read(name, design_.WstBreite);
        return;
    }
    if (name == "Wkz_rad") {
        Read(name, design_.WkzRad);
        return;
    }
    TFensterRec* r = design_.Selected();
    // Thickness belongs to the workpiece, so it is handled before the selection check; both
    // outline calls return at once when nothing is selected.
    if (name == "Wst_Dicke") {
        Read(name, design_.WstDicke);
        OutlineObject(false);
        OutlineOverlay(false);
        return;
    }
    // Every remaining field belongs to the selected object.
    if (!r)
        return;
    if (name == "Form_winkel") {
        // The angle is not copied into r here; only the render and the overlay outline are redone.
        OutlineOverlay(true);
        Render();
        OutlineOverlay(false);
    } else if (name == "Form_Laenge" || name == "Form_Breite" || name == "Form_PosX" ||
               name == "Form_PosY") {
        OutlineOverlay(true);
        // The ternary picks the member to read into; for example, "Form_PosX" reads into r->PosX.
        Read(name, name == "Form_Laenge"  ? r->Laenge
                   : name == "Form_Breite" ? r->Breite
                   : name == "Form_PosX"   ? r->PosX
                                           : r->PosY);
        // The overlay follows the new bounds, so a later drag starts from them.
        Place();
        OutlineOverlay(false);
    } else if (name == "Form_Radius") {
        Read(name, r->Radius);
        // Only a rounded rectangle, type '3', is placed again after a radius change.
        if (r->Typ == '3') {
            OutlineOverlay(true);
            Place();
            OutlineOverlay(false);
        }
    } else if (name == "Form_neck") {
        Read(name, r->Neck);
        // Clamped after reading; for example, 12 becomes 10.
        r->Neck = std::clamp(r->Neck, 0, 10);
    } else if (name == "Form_tiefe") {
        OutlineOverlay(true);
        Read(name, r->FormTiefe);
        // A nonzero depth turns transparency off: Transparent '2' with depth 5 becomes '1'. The
        // image flag and the Transp. button then follow the record.
        if (r->Transparent == '2' && r->FormTiefe != 0)
            r->Transparent = '1';
        if (r->Image)
            r->Image->Transparent = r->Transparent == '2';
        Form_Transp->setChecked(r->Transparent == '2');  // a zero depth leaves it transparent
        Render();
        OutlineOverlay(false);
    } else if (name == "Text_PosX" || name == "Text_PosY" || name == "Text_Tiefe" || name == "text_winkel") {
        OutlineOverlay(true);
        Read(name, name == "Text_PosX"    ? r->TextPosX
                   : name == "Text_PosY"  ? r->TextPosY
                   : name == "Text_Tiefe" ? r->TextTiefe
                                          : r->TextWinkel);
        Render();
        OutlineOverlay(false);
    } else if (name == "Font_size") {
        Read(name, r->FontSize);
        OutlineOverlay(true);
        Render();
        OutlineOverlay(false);
    } else if (name == "FclFontComboBox1") {
        // Both outlines are erased before the name changes, so the old outline is wiped while the
        // border still has the bounds it was drawn at. Place then rebuilds the border for the new
        // font.
        OutlineObject(true);
        OutlineOverlay(true);
        r->FontName = FclFontComboBox1->GetFontName().toStdString();
        Place();
        OutlineObject(false);
        OutlineOverlay(false);
    } else if (name == "Edit2") {
        // The text is only stored here; nothing is rendered.
        r->TextString = Edit2->text().toStdString();
    }
}

void Tform_paint::RedrawGridAndRaise() {
    canvas_->SetGridStep(GridStep);
    canvas_->RaiseInSlotOrder();
    // The selection moves to the top object, as on any change of selection after the question
    // on the edits of the object selected so far; on "Abbrechen" that object stays selected.
    if (design_.AktFenster != design_.FensterAnzahl && !SettleSelectedEdits()) {
        // The edits were not settled: the border is placed again over the object that stays
        // selected.
        Place();
        return;
    }
    // RevertSelected runs only when the selection is about to move and SettleSelectedEdits has
    // returned true.
    if (design_.AktFenster != design_.FensterAnzahl)
        RevertSelected();
    design_.AktFenster = design_.FensterAnzahl;
    // The overlay goes over the object that is now selected, so what it moves is what it covers.
    if (design_.Selected()) {
        WriteDatatofield();
        Place();
    } else {
        // With no object at the new slot, the overlay is hidden.
        HideOverlay();
    }
}

// ---- spinners

void Tform_paint::SpinnerClick(int spinner, bool up) {
    // Spinners act on the focused entry field; the step and tool buttons take no focus, so it
    // stays there.
    auto* field = qobject_cast<TFclPictureField*>(focusWidget());
    if (!field)
        return;
    // Tag and range come from the properties that AddField sets.
    const int tag = field->property("tag").toInt();
    const std::string name = field->objectName().toStdString();
    const double lo = field->property("rangeLo").toDouble();
    const double hi = field->property("rangeHi").toDouble();
    // The step index is the last checked of the three step buttons: 0 for "+10", 1 for "+01", 2
    // for "+0,1". It is 1 when none is checked.
    int index = 1;
    for (int i = 0; i < 3; ++i)
        if (steps_[spinner - 1][i]->isChecked())
            index = i;
    TFensterRec* r = design_.Selected();
    // A field that does not read leaves the start value at 0.
    double value = 0;
    Read(name, value);
    if (spinner == 1) {
        // Spinner 1 is the Fenster tab's and serves tags 1000 to 1007, and only with an object
        // selected.
        if (!r || tag < 1000 || tag > 1007)
            return;
        if (tag == 1000) {
            // Corner count: step index 1 fixed, range 3 to 10, never below 3. It is stored
            // straight into the record and shown whole.
            int neck = int(std::max(3.0, SpinStep(1, up, value, 3, 10)));
            r->Neck = neck;
            Write(name, neck);
            FieldChanged(name);
            return;
        }
        double top = hi;
        // Window depth is capped by the workpiece thickness rather than by the field's own range.
        if (tag == 1001)
            top = design_.WstDicke;
        // A triangle's angle is stepped with index 3, a value that none of the step buttons gives.
        if (tag == 1003 && r->Typ == '5')
            index = 3;
        Write(name, SpinStep(index, up, value, lo, top));
    } else if (spinner == 2) {
        // Spinner 2 serves the text angle, depth and positions (1008 to 1011) and font size 1016;
        // text depth 1009 is capped by the workpiece thickness.
        if (!((tag >= 1008 && tag <= 1011) || tag == 1016))
            return;
        Write(name, SpinStep(index, up, value, lo, tag == 1009 ? design_.WstDicke : hi));
    } else {
        // Spinner 3 steps only tool radius 1015 and grid step 1017, the latter in 1 to 99 with
        // index 1 fixed. Workpiece sizes 1012 to 1014 are not spun.
        if (tag == 1015)
            Write(name, SpinStep(index, up, value, lo, hi));
        else if (tag == 1017)
            Write(name, SpinStep(1, up, value, 1, 99));
        else
            return;
    }
    // Runs the same handler as a typed change, so the record and drawing follow the new value.
    FieldChanged(name);
}
