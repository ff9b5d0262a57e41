# Read by cpack as it makes each package.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_KARDOLAN_PLACEHOLDER_MAINTAINER)
  message(WARNING "The package's Maintainer is the placeholder \"${CPACK_PACKAGE_CONTACT}\": "
                  "configure with -DKARDOLAN_PACKAGE_MAINTAINER=\"Name <mail>\" before publishing it.")
endif()
