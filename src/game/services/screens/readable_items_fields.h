// The fields that a page of readable items takes from its template, for the description of each page.
#pragma once

#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/label.h"
#include "game/services/screens/panel_readable_items.h"

namespace game {

template <class Page>
void DescribeReadableItems(engine::Type<Page>& type) {
  type.template Base<UIPanel>();
  type.Field("tabTemplate", &Page::tabTemplate);
  type.Field("contentRootObj", &Page::contentRootObj);
  type.Field("contentScrollRect", &Page::contentScrollRect);
  type.Field("titleText", &Page::titleText);
  type.Field("dateText", &Page::dateText);
  type.Field("dateEndText", &Page::dateEndText);
  type.Field("contentText", &Page::contentText);
  type.Field("loadingObject", &Page::loadingObject);
  type.Field("emptyObject", &Page::emptyObject);
  type.Field("autoSelectFirstTab", &Page::autoSelectFirstTab);
}

}  // namespace game
