; Every form of source the assembler takes from other 6809 assemblers, with the bytes
; of each line worked out by hand: address: bytes.
        OPT   l                   listing control, ignored
        TTL   constructs
        ORG   $2000
EOT     EQU   4                   end of text
COUNT   SET   2
COUNT   SET   COUNT+1             3
        IFDEF EOT
        FCB   EOT                 2000: 04
        ELSE
        FCB   $EE
        ENDIF
        IF    COUNT==3&&EOT<>5
        FCB   COUNT               2001: 03
        ELSIF 1
        FCB   $EE
        ENDIF
        IFNDEF NOTHING
        IFEQ  COUNT-3
        FCB   @17                 2002: 0F
        ENDIF
        ENDIF

store   MACRO
        LDA   #\1
        STA   \2
        ENDM
delay   MACRO count
        LDB   #\count
.wait   DECB
        BNE   .wait
        ENDM

start   store 1,$C880             2003: 86 01 B7 C8 80
        delay 5                   2008: C6 05 5A 26 FD
        delay 6                   200D: C6 06 5A 26 FD
1       NOP                       2012: 12
        BRA   1B                  2013: 20 FD
        BRA   1F                  2015: 20 01
        NOP                       2017: 12
1       RTS                       2018: 39

text    FCC   "MUL",EOT           2019: 4D 55 4C 04
        FCS   "OK"                201D: 4F CB
        FCN   "hi"                201F: 68 69 00
        FQB   $01020304           2022: 01 02 03 04
        RZB   2                   2026: 00 00
        RZB   2,$AA               2028: AA AA
        FCB   "a\tb\\",'\n'       202A: 61 09 62 5C 0A
        FCB   1<2,2>=3,!0,~0&$0F  202F: 01 00 01 0F
        LDA   #'A'+1  the letter after A: 2033: 86 42
        LDD   #2 * 3  spaces in the operand: 2035: CC 00 06
        PSHS  A, B    save them: 2038: 34 06
        RTS           back: 203A: 39
        INCLUDE "constructs.inc"  203B: 20 3B
        INCLUDEBIN "constructs.dat"  203D: 51 58
        FDB   start,text          203F: 20 03 20 19
        IF    0
        ERROR "never assembled"
        ENDIF
        END
