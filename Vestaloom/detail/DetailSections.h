// The sections of the item detail page, each built from the page's model for the item as it stands.
#pragma once

class ItemDetailModel;
class QWidget;

// Each returns a new widget without parent (the page adds it to its column). Controls write the
// page state through the model; dialogs they open are parented to `page`.
namespace DetailSections
{
QWidget* header(const ItemDetailModel& model);
QWidget* coverage(const ItemDetailModel& model);
QWidget* actions(ItemDetailModel& model);
QWidget* information(const ItemDetailModel& model);
QWidget* manufacturer(const ItemDetailModel& model);
QWidget* vendor(const ItemDetailModel& model);
QWidget* buyer(const ItemDetailModel& model);
QWidget* warranties(ItemDetailModel& model);
QWidget* contracts(ItemDetailModel& model);
QWidget* notifications(ItemDetailModel& model, QWidget* page);
QWidget* documents(ItemDetailModel& model, QWidget* page);
QWidget* notes(const ItemDetailModel& model);
} // namespace DetailSections
