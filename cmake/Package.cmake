# The Debian package (cpack -G DEB, run by scripts/package.sh). Library dependencies are worked
# out by dpkg-shlibdeps from the installed binary; the font and Qt's translations are what the
# window needs beyond its libraries. fonts-wqy-zenhei is also the default font of text marks, on
# the command line as in the window (velquo watermark --text). libheif, libwebp and libtiff are linked, so dpkg-shlibdeps finds
# them too; they are named as well, with the versions whose interfaces the readers use (libtiff's
# allocation limit came in 4.5, libheif's reader and decoding options by 1.15).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velquo developers")
set(CPACK_PACKAGE_CONTACT "The Velquo developers <dev@velquo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch picture compressor and watermarker")
# Lines under 80 columns, as Debian's tools show them in a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "Velquo scales batches of JPEG, BMP, PNG, HEIC/HEIF, AVIF, WebP and TIFF
pictures and writes them as baseline JPEG files, keeping their EXIF, IPTC
and comment blocks, or draws a watermark picture or a text (in Chinese or
any other script, sized with each picture, in a corner or tiled across it)
onto each of them, from a window or from the command line (velquo compress,
velquo watermark); WebP out on request.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velquo.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-zenhei, qt6-translations-l10n, libheif1 (>= 1.15), libwebp7, libwebpdemux2, libwebpmux3, libtiff6 (>= 4.5)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
