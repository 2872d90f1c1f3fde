# Warnings for the project's own code: -Wall -Wextra always. VORLEN_WERROR turns them into
# errors; CI (scripts/test) switches it on so that no warning lands, while a plain build on
# a newer or older compiler still completes.
option(VORLEN_WERROR "Treat warnings in the project's own code as errors" OFF)
set(VORLEN_WARNINGS -Wall -Wextra)
if(VORLEN_WERROR)
  list(APPEND VORLEN_WARNINGS -Werror)
endif()
