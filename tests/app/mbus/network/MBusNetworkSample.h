#pragma once

// The sample network file the network tests share.

namespace mbustest {

// A wired and a wireless node with every field set, keys as typed, texts
// that need escaping and a non-ASCII character, in the writer's own form.
inline const char* const FullNetwork =
    R"(<M-Bus_Network>)"
    R"(<Nodo Node_Enable="0" ID_Primary="12" ID_Secondary="87654321" Descrizione="Pump &amp; &lt;hall> &quot;A&quot; 20°C")"
    R"( Send_SND_NKE="1" Reset_App="1" Enable_Node_State="1" Node_State="101" Enable_Ident_Num="1" Ident_Num="102")"
    R"( BCDtoINT_IN="1" Swap_IN="1" Node_ID_Type="1" Var_List_Type="1" Cut_After="2")"
    R"( Enable_Manufacturer_Specific_Data="1" Manufacturer_Specific_Data="103" MSD_Length="4" MSD_Offset="5")"
    R"( Enable_Access_Number="1" Access_Number="-104" MBus_Type="1" wMBus_ManID="0x1F" wMBus_Add="$12" wMBus_Ver="3")"
    R"( wMBus_DevType="7" wMBus_En_Key="1" wMBus_Key_1="0x1F" wMBus_Key_2="2" wMBus_Key_3="3" wMBus_Key_4="4")"
    R"( wMBus_Key_5="5" wMBus_Key_6="6" wMBus_Key_7="7" wMBus_Key_8="8" wMBus_Key_9="9" wMBus_Key_10="10")"
    R"( wMBus_Key_11="11" wMBus_Key_12="12" wMBus_Key_13="13" wMBus_Key_14="14" wMBus_Key_15="15" wMBus_Key_16="$FF")"
    R"( wMBus_Enable_RSSI="1" wMBus_RSSI="106">)"
    R"(<Variabile Enable="1" Desc="Flow &amp; &lt;x> &quot;q&quot; °C" Type="12" Fun_Field="1" Dim="2" Unit="3")"
    R"( PositionData="40" StoNumber="4294967295" Tariff="5" VIFE="255" BCDtoINT="1" VIF_ASCII="kWh" Length="6")"
    R"( Conv_Float="1" Force_Int32="1" TP_Mod_Regs="1" TP_Mod_Year="100" Position="512" Post_Operation="3"/>)"
    R"(<Variabile Enable="0" Desc="Second" Type="2" Fun_Field="0" Dim="7" Unit="0" PositionData="0" StoNumber="0")"
    R"( Tariff="0" VIFE="0" BCDtoINT="0" VIF_ASCII="" Length="0" Conv_Float="0" Force_Int32="0" TP_Mod_Regs="0")"
    R"( TP_Mod_Year="0" Position="1" Post_Operation="0"/>)"
    R"(</Nodo>)"
    R"(<Nodo Node_Enable="1" ID_Primary="1" ID_Secondary="1" Descrizione="Meter" Send_SND_NKE="0" Reset_App="0")"
    R"( Enable_Node_State="0" Node_State="0" Enable_Ident_Num="0" Ident_Num="0" BCDtoINT_IN="0" Swap_IN="0")"
    R"( Node_ID_Type="0" Var_List_Type="0" Cut_After="0" Enable_Manufacturer_Specific_Data="0")"
    R"( Manufacturer_Specific_Data="0" MSD_Length="0" MSD_Offset="0" Enable_Access_Number="0" Access_Number="0")"
    R"( MBus_Type="0" wMBus_ManID="0x2C2D" wMBus_Add="12345678" wMBus_Ver="1" wMBus_DevType="0x07" wMBus_En_Key="0")"
    R"( wMBus_Key_1="" wMBus_Key_2="" wMBus_Key_3="" wMBus_Key_4="" wMBus_Key_5="" wMBus_Key_6="" wMBus_Key_7="")"
    R"( wMBus_Key_8="" wMBus_Key_9="" wMBus_Key_10="" wMBus_Key_11="" wMBus_Key_12="" wMBus_Key_13="")"
    R"( wMBus_Key_14="" wMBus_Key_15="" wMBus_Key_16="" wMBus_Enable_RSSI="1" wMBus_RSSI="-70"/>)"
    R"(</M-Bus_Network><!--SW_VERSION = 1.002-->)";

} // namespace mbustest
