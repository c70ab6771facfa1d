/*
 * Fetches one text of a component from FLDTEXT: codes from 491 index the two reference tables by
 * arithmetic, lower ones go through a switch that cuts some identifiers to a fixed width.
 */
#include "library/interface/property_list_texts.h"

#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kFirstDoi = 491;
constexpr int kFirstWeb = 499;
constexpr int kReferenceKinds = 8;

}  // namespace

std::string FluidInfoText(int code, int k, bool& long_text) {
  // k is used as an index without a check, so the caller must have limited it to the components
  // present, as text_item does.
  const std::size_t s = static_cast<std::size_t>(k);
  const FldText& t = FLDTEXT;
  long_text = code == 474 || code == 477 || code >= kFirstDoi;
  // Code 491 gives entry 1 and 498 entry 8; 499 starts again at entry 1 of the second table.
  if (code >= kFirstDoi && code < kFirstDoi + kReferenceKinds) {
    return t.hdoi[s][static_cast<std::size_t>(code - kFirstDoi + 1)];
  }
  if (code >= kFirstWeb && code < kFirstWeb + kReferenceKinds) {
    return t.hweb[s][static_cast<std::size_t>(code - kFirstWeb + 1)];
  }
  switch (code) {
    case 471: return t.hcas[s].substr(0, 12);
    case 472: return t.hhash[s].substr(0, 10);
    case 473: return t.hname[s];
    case 474: return t.hdir[s];
    case 476: return t.haltid[s].substr(0, 15);
    case 477: return t.hinchi[s];
    case 478: return t.hfamily[s];
    case 479: return t.hsafety[s];
    case 481: {
      std::string hnam, file, hcas;
      FLDNAME(-k, hnam, file, hcas);
      return file;
    }
    case 482: return t.hsyn[s];
    case 483:
    case 488: return t.hformula[s];
    case 484: return t.hinchikey[s];
    case 485: return t.hfull[s];
    case 486: return t.hun[s];
    case 487: return t.hrefcode[s].substr(0, 3);
    default: return std::string();
  }
}

}  // namespace valmeko
