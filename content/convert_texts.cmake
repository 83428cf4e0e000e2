# Converts the UTF-8 tables and scene scripts below SOURCE (content/KEMU) into Shift-JIS below
# TARGET (the game folder's KEMU): each file whose converted copy is missing, or older than the
# file or than the converter; a copy without its file is removed. The files are listed as the build runs, so a scene that
# make_scenes.py has just written is converted in the same build.
#   cmake -DSJIS=funyamo-sjis -DSOURCE=content/KEMU -DTARGET=game/KEMU -P convert_texts.cmake
# A character Shift-JIS cannot hold is reported by funyamo-sjis with its file and line, and
# fails the build once every file has been tried.
file(GLOB_RECURSE texts RELATIVE ${SOURCE} ${SOURCE}/*.txt ${SOURCE}/*.csv)
set(failed "")
foreach(text ${texts})
    set(converted ${TARGET}/${text})
    if(NOT EXISTS ${converted} OR ${SOURCE}/${text} IS_NEWER_THAN ${converted}
       OR ${SJIS} IS_NEWER_THAN ${converted})
        message(STATUS "Converting KEMU/${text} to Shift-JIS")
        execute_process(COMMAND ${SJIS} ${SOURCE}/${text} ${converted} RESULT_VARIABLE result)
        if(result EQUAL 0)
            # funyamo-sjis leaves an unchanged copy alone; its time says it is up to date.
            file(TOUCH_NOCREATE ${converted})
        else()
            list(APPEND failed KEMU/${text})
        endif()
    endif()
endforeach()
# A converted copy whose text is gone (a scene removed from the sources) goes too: the game
# folder holds what content/KEMU holds.
file(GLOB_RECURSE converted_texts RELATIVE ${TARGET} ${TARGET}/*.txt ${TARGET}/*.csv)
foreach(text ${converted_texts})
    if(NOT EXISTS ${SOURCE}/${text})
        message(STATUS "Removing KEMU/${text}, whose text is gone")
        file(REMOVE ${TARGET}/${text})
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "Not converted to Shift-JIS: ${failed}")
endif()
