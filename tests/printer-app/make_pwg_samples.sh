# Sourced: make_pwg_samples DIR RESOLUTION TYPE... writes the PWG raster samples that CUPS's
# ipp-everywhere.test prints, laid out as it expects them beside it
# (DIR/pwg-raster-samples-<res>dpi/<type>/<name>-<type>-<res>dpi.pwg), made with Ghostscript's
# pwgraster device from documents written here: a one-page and a two-page text document on A4
# and Letter, and a 4x6 inch colour and grey picture.
make_pwg_samples() {
  local dir=$1 res=$2 src=$1/sample-sources
  shift 2
  mkdir -p "$src"
  cat >"$src/document.ps" <<'PS'
%!PS
/Helvetica findfont 24 scalefont setfont
1 1 2 { /n exch def 72 700 moveto (Page ) show n 3 string cvs show
        72 72 moveto 200 300 rlineto stroke showpage } for
PS
  sed 's/1 1 3 {/1 1 1 {/' "$src/document.ps" >"$src/onepage.ps"
  cat >"$src/color.ps" <<'PS'
%!PS
0 1 287 { /x exch def x 288 div 0.3 1 x 288 div sub setrgbcolor x 0 1 432 rectfill } for
showpage
PS
  sed 's/setrgbcolor/pop pop setgray/' "$src/color.ps" >"$src/gray.ps"
  local type name doc size space bits out
  for type in "$@"; do
    case "$type" in
      black-1) space=3 bits=1 ;;
      sgray-8) space=18 bits=8 ;;
      srgb-8) space=19 bits=8 ;;
      *) echo "no sample recipe for $type"; return 1 ;;
    esac
    mkdir -p "$dir/pwg-raster-samples-${res}dpi/$type"
    for name in color.jpg-4x6 gray.jpg-4x6 document-a4 document-letter onepage-a4 onepage-letter; do
      case "$name" in
        color.jpg-4x6) doc=color size="-dDEVICEWIDTHPOINTS=288 -dDEVICEHEIGHTPOINTS=432" ;;
        gray.jpg-4x6) doc=gray size="-dDEVICEWIDTHPOINTS=288 -dDEVICEHEIGHTPOINTS=432" ;;
        document-a4) doc=document size=-sPAPERSIZE=a4 ;;
        document-letter) doc=document size=-sPAPERSIZE=letter ;;
        onepage-a4) doc=onepage size=-sPAPERSIZE=a4 ;;
        onepage-letter) doc=onepage size=-sPAPERSIZE=letter ;;
      esac
      out=$dir/pwg-raster-samples-${res}dpi/$type/$name-$type-${res}dpi.pwg
      # shellcheck disable=SC2086
      gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pwgraster -r"$res" -dFIXEDMEDIA $size \
        -dcupsColorSpace="$space" -dcupsBitsPerColor="$bits" -sOutputFile="$out" "$src/$doc.ps" \
        2>"$src/gs.log" || { cat "$src/gs.log"; return 1; }
    done
  done
}

# make_ipptool_documents DIR: the documents CUPS's IPP test files print, beside them:
# document-a4/letter.ps and .pdf (two pages), color.jpg and gray.jpg (4x6 inch pictures).
make_ipptool_documents() {
  local dir=$1 src=$1/sample-sources size
  for size in a4 letter; do
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ps2write -sPAPERSIZE=$size -dFIXEDMEDIA \
      -sOutputFile="$dir/document-$size.ps" "$src/document.ps" || return 1
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sPAPERSIZE=$size -dFIXEDMEDIA \
      -sOutputFile="$dir/document-$size.pdf" "$src/document.ps" || return 1
  done
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r72 -dDEVICEWIDTHPOINTS=288 \
    -dDEVICEHEIGHTPOINTS=432 -sOutputFile="$dir/color.jpg" "$src/color.ps" || return 1
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeggray -r72 -dDEVICEWIDTHPOINTS=288 \
    -dDEVICEHEIGHTPOINTS=432 -sOutputFile="$dir/gray.jpg" "$src/gray.ps" || return 1
}
